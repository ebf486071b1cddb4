"""Catalogue entries of the scene lists and the files they are stored in."""

import math
import os

import svgkit

SCENE_W, SCENE_H = 720, 810  # the composed scene, origin at its centre, y up


def code(letter, position, mark="0"):
    return f"{letter}{position:03d}{mark}"


def start_position(position):
    """Start point of a new item: near the centre, spread on a small spiral so
    several new items do not land exactly on top of each other."""
    if position == 0:
        return 0, 0
    angle = position * 2.39996  # golden angle: neighbours land far apart
    r = 30 + 70 * ((position * 7) % 10) / 10
    return round(r * math.cos(angle)), round(r * math.sin(angle))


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
