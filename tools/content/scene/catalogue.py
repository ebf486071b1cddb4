# SPDX-License-Identifier: MIT
"""Catalogue entries of the scene lists and the files they are stored in."""

import os

import svgkit

SCENE_W, SCENE_H = 720, 810  # the composed scene, origin at its centre, y up


def code(letter, position, mark="0"):
    return f"{letter}{position:03d}{mark}"


# Free parts of the 720 x 810 scene around a girl standing in the middle (about 170 units wide,
# from y -260 to 100): the two sides, the sky above her head and the ground beside her feet.
# What a child sees of the scene runs from y -300 (above the tool buttons) to 293 (the banner's
# lower edge).
# The editor's tool buttons (undo, redo, full screen) stand over the scene's lowest band: nothing
# starts under them, where a tap on it would press a button instead.
START_SPOTS = [
    (-240, 170), (240, 170), (-240, 10), (240, 10), (-240, -90), (240, -90),
    (0, 200), (-140, 200), (140, 200), (-90, -140), (90, -140),
]
SEEN_X = (-360, 360)
SEEN_Y = (-300, 293)
# Where each list starts in the spots: items down the sides, pets on the ground, bubbles beside
# the head, text stickers in the sky.
FIRST_SPOT = {"B": 2, "C": 9, "D": 0, "E": 6}


def start_position(position, letter="B", size=None):
    """Start point of a new object: a free part of the scene, so it does not land on the girl.
    Neighbouring entries of a list take spots far apart (a step of five through the spots), and
    later rounds through them are nudged, so no two entries start at one point. With the
    object's size (w, h) it is kept wholly inside what the child sees."""
    n = len(START_SPOTS)
    x, y = START_SPOTS[(FIRST_SPOT.get(letter, 0) + 5 * position) % n]
    rounds = position // n
    x += (1 if x <= 0 else -1) * ((rounds * 3 + 2) % 5 - 2) * 14
    y += ((rounds * 2 + 2) % 5 - 2) * 12
    if size:
        w, h = size
        x = max(SEEN_X[0] + w / 2, min(SEEN_X[1] - w / 2, x)) if w < SEEN_X[1] - SEEN_X[0] else 0
        y = max(SEEN_Y[0] + h / 2, min(SEEN_Y[1] - h / 2, y)) if h < SEEN_Y[1] - SEEN_Y[0] else 0
    return round(x), round(y)


def even(v):
    return int(round(v / 2.0)) * 2


def entry(code_, w, h, cw=None, ch=None, ox=0, oy=0, x=0, y=0):
    return {
        "sCode": code_, "iWidth": int(round(w)), "iHeight": int(round(h)),
        "iWidthCollider": int(round(cw if cw is not None else w)),
        "iHeightCollider": int(round(ch if ch is not None else h)),
        "iOffsetX": int(round(ox)), "iOffsetY": int(round(oy)),
        "iXPosition": int(round(x)), "iYPosition": int(round(y)),
    }


FIELDS = ["iNumber", "sCode", "iWidth", "iHeight", "iWidthCollider", "iHeightCollider",
          "iOffsetX", "iOffsetY", "iXPosition", "iYPosition"]


def _line(number, e):
    parts = []
    for f in FIELDS:
        v = number if f == "iNumber" else e[f]
        parts.append(f'"{f}": "{v}"' if isinstance(v, str) else f'"{f}": {v}')
    return "{" + ", ".join(parts) + "}"


def write_list(out, letter, entries):
    lines = ",\n".join(_line(i, e) for i, e in enumerate(entries))
    svgkit.write(os.path.join(out, f"Data/Scene{letter}.json"), '{"Llist": [\n' + lines + "\n]}\n")


def write_counts(out, counts):
    svgkit.write(os.path.join(out, "Data/SceneItemCount.json"),
                 '{"iItemCount": [' + ", ".join(str(c) for c in counts) + "]}\n")


MINIMUM_BUTTONS = {"B": 40, "C": 16, "D": 8, "E": 16, "F": 16}
MINIMUM_ANIMATED = {"B": 5, "C": 4, "E": 2, "F": 2}
MINIMUM_COLOURS = 4


def _is_colour(s):
    return len(s) in (7, 9) and s[0] == "#" and all(c in "0123456789abcdefABCDEF" for c in s[1:])


def validate(lists):
    """Grammar and count rules the editors rely on; returns a list of faults."""
    faults = []
    for letter, entries in lists.items():
        pictures = entries[::2] if letter == "D" else entries
        if len(pictures) < MINIMUM_BUTTONS[letter]:
            faults.append(f"{letter}: {len(pictures)} buttons, want {MINIMUM_BUTTONS[letter]}")
        animated = 0
        for i, e in enumerate(entries):
            c = e["sCode"]
            if letter == "D" and i % 2:
                if not _is_colour(c):
                    faults.append(f"D entry {i}: text colour {c!r} is not #RRGGBB")
                continue
            if letter == "F" and c.startswith("#"):
                if not _is_colour(c):
                    faults.append(f"F entry {i}: {c!r} is not #RRGGBB")
                continue
            if len(c) != 5 or c[0] != letter or not c[1:4].isdigit() or int(c[1:4]) != i:
                faults.append(f"{letter} entry {i}: code {c!r} is not {letter} + {i:03d} + mark")
            animated += c[4] != "0"
            if e["iWidthCollider"] > e["iWidth"] or e["iHeightCollider"] > e["iHeight"]:
                faults.append(f"{letter} entry {i}: touch box larger than the picture")
        if animated < MINIMUM_ANIMATED.get(letter, 0):
            faults.append(f"{letter}: {animated} animated, want {MINIMUM_ANIMATED[letter]}")
    colours = sum(e["sCode"].startswith("#") for e in lists.get("F", []))
    if colours < MINIMUM_COLOURS:
        faults.append(f"F: {colours} colours, want {MINIMUM_COLOURS}")
    return faults
