"""Bigger drawings shared by the plain pictures: the mascot, a dressed girl, a little scene."""

import math
import os
import sys

import icons
from svg import circle, ellipse, g, path, rect
from style import BASE, BLUSH, DEEP, HAIR, HAIR_DEEP, INK, LIGHT, SKIN, SKIN_SHADE, WHITE, ink

K = ink(5)

# Scene things (trees, pets, toys) come from the scene editor's own drawings, restyled there.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene"))
import emoji  # noqa: E402


def emoji_at(name, cx, cy, size, rotate=0.0):
    """A scene-editor drawing centred on (cx, cy), its longer side size units."""
    return emoji.at(name, cx, cy, size, rotate)


def mascot(d, body="Pink"):
    """Pom, the fluffy mascot, in a 200x200 box: a pom-pom with a curly wick and a star on top."""
    light, base, deep = {"Pink": ("#FFE0EC", "#FF9CC2", "#E5608F"),
                         "Lavender": ("#EEE7FF", "#C3AEF5", "#8A6FD3")}[body]
    puffs = []
    for i in range(14):
        a = i * math.pi * 2 / 14
        puffs.append(circle(100 + 66 * math.cos(a), 112 + 60 * math.sin(a), 24, fill=base, **K))
    fur = d.rad([(0, light), (0.7, base), (1, base)], cx=0.42, cy=0.38, r=0.6)
    return g(
        path("M100 52 Q96 30 110 24 Q124 20 122 34 Q120 44 108 40", fill="none", **ink(6)),
        icons.star_shape(112, 20, 16, BASE["Yellow"], ink(4)),
        *puffs,
        ellipse(100, 112, 78, 70, fill=fur),
        ellipse(76, 112, 11, 14, fill=INK), ellipse(124, 112, 11, 14, fill=INK),
        circle(72, 106, 4.5, fill=WHITE), circle(120, 106, 4.5, fill=WHITE),
        ellipse(58, 132, 13, 7, fill=deep, opacity=0.45), ellipse(142, 132, 13, 7, fill=deep, opacity=0.45),
        path("M90 130 Q100 142 110 130", fill="none", **ink(5)),
        ellipse(46, 176, 20, 12, fill=deep, **ink(4)), ellipse(154, 176, 20, 12, fill=deep, **ink(4)),
    )


def girl(d, dress="Pink", hair=HAIR, pose="stand"):
    """The game's default girl (bob hair with a pointed fringe, puff-sleeved top with a white
    collar, lavender shorts) in a 160x300 box, head at the top, feet at the bottom; dress
    picks the top's colour."""
    light, base, deep = {"Pink": ("#FFE0EC", "#FF9EC4", "#C8648E"), "Mint": ("#D9F7EC", "#9EE6C4", "#4E9E7E"),
                         "Lavender": ("#EEE7FF", "#C3A6F5", "#7E62B8"),
                         "Sky": ("#DDF0FF", "#9CD3FF", "#4C86C0")}[dress]
    skin_line = dict(stroke="#9A5948", stroke_width=4, stroke_linejoin="round", stroke_linecap="round")
    hair_line = dict(stroke=HAIR_DEEP, stroke_width=4.5, stroke_linejoin="round")
    cloth = dict(stroke=deep, stroke_width=4, stroke_linejoin="round")
    shorts = dict(fill="#C3A6F5", stroke="#7E62B8", stroke_width=4, stroke_linejoin="round")

    def arm(x0, y0, x1, y1):
        return (path(f"M{x0} {y0} L{x1} {y1}", fill="none", stroke="#9A5948", stroke_width=17, stroke_linecap="round")
                + path(f"M{x0} {y0} L{x1} {y1}", fill="none", stroke=SKIN, stroke_width=10, stroke_linecap="round")
                + ellipse(x1, y1 + 3, 9, 11, fill=SKIN, **skin_line))
    arms = (arm(54, 138, 36, 200) + arm(106, 138, 124, 200)) if pose == "stand" else \
        (arm(54, 138, 24, 86) + arm(106, 138, 136, 86))
    legs = "".join(path(f"M{x} 226 L{x} 280", fill="none", stroke="#9A5948", stroke_width=19, stroke_linecap="round")
                   + path(f"M{x} 226 L{x} 280", fill="none", stroke=SKIN, stroke_width=12, stroke_linecap="round")
                   + ellipse(x, 287, 13, 8, fill=SKIN, **skin_line) for x in (66, 94))
    return g(
        # Back of the bob, down to the jaw.
        path("M30 86 Q26 30 80 28 Q134 30 130 86 L132 124 Q122 126 114 112 L46 112 Q38 126 28 124 Z",
             fill=hair, **hair_line),
        arms, legs,
        path("M54 222 L106 222 L108 250 L82 250 L80 240 L78 250 L52 250 Z", **shorts),
        path("M60 132 L100 132 L116 226 Q80 232 44 226 Z", fill=base, **cloth),
        circle(54, 138, 12, fill=base, **cloth), circle(106, 138, 12, fill=base, **cloth),
        path("M66 130 Q72 142 80 134 Q88 142 94 130 Z", fill=WHITE, stroke="#B8A8B0", stroke_width=3),
        *[circle(80, y, 2.6, fill=WHITE) for y in (152, 168, 184)],
        circle(80, 82, 46, fill=SKIN, **skin_line),
        ellipse(63, 92, 7, 8.5, fill="#7A4A2E", stroke="#3A2430", stroke_width=2.5),
        ellipse(97, 92, 7, 8.5, fill="#7A4A2E", stroke="#3A2430", stroke_width=2.5),
        circle(61, 89, 2.6, fill=WHITE), circle(95, 89, 2.6, fill=WHITE),
        path("M55 76 Q62 72 70 75 M90 75 Q98 72 105 76", fill="none", stroke="#7A4B3A", stroke_width=3,
             stroke_linecap="round"),
        ellipse(50, 104, 7, 4.5, fill=BLUSH, opacity=0.7), ellipse(110, 104, 7, 4.5, fill=BLUSH, opacity=0.7),
        path("M74 109 Q80 114 86 109", fill="none", stroke="#9A3E50", stroke_width=3, stroke_linecap="round"),
        # Fringe: a cap with pointed locks over the forehead.
        path("M32 84 Q30 34 80 32 Q130 34 128 84 L120 70 L112 80 L104 64 L96 78 L88 62 L80 76 L72 62 L64 78 "
             "L56 64 L48 80 L40 70 Z", fill=hair, **hair_line),
        path("M58 44 Q72 38 86 40", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round",
             opacity=0.45),
    )


def little_scene(d, w, h):
    """A tiny composed picture (sky, sun, hill, house, tree) for the scene-editor loading picture."""
    clip = d.clip(rect(0, 0, w, h, 18))
    return g(
        rect(0, 0, w, h, 0, fill=LIGHT["Sky"]),
        circle(w * 0.8, h * 0.22, h * 0.1, fill=BASE["Yellow"], **ink(4)),
        ellipse(w * 0.25, h * 0.2, w * 0.12, h * 0.05, fill=WHITE),
        # The hill runs past the frame on both sides, so its outline shows only along the top.
        path(f"M-8 {h*0.71} Q{w*0.35} {h*0.5} {w*0.7} {h*0.66} T{w + 8} {h*0.59} L{w + 8} {h + 8} L-8 {h + 8} Z",
             fill=BASE["Mint"], **ink(4)),
        rect(w * 0.52, h * 0.5, w * 0.22, h * 0.2, 4, fill=WHITE, **ink(4)),
        path(f"M{w*0.49} {h*0.52} L{w*0.63} {h*0.38} L{w*0.77} {h*0.52} Z", fill=BASE["Pink"], **ink(4)),
        rect(w * 0.6, h * 0.6, w * 0.06, h * 0.1, 2, fill=BASE["Lavender"], **ink(3)),
        rect(w * 0.2, h * 0.5, w * 0.04, h * 0.16, 2, fill=HAIR_DEEP, **ink(3)),
        circle(w * 0.22, h * 0.46, h * 0.1, fill=DEEP["Mint"], **ink(4)),
        icons.flower_shape(w * 0.1, h * 0.82, h * 0.05, BASE["Pink"]),
        icons.flower_shape(w * 0.88, h * 0.84, h * 0.05, BASE["Lavender"]),
        clip_path=clip)
