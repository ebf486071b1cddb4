"""Bigger drawings shared by the plain pictures: the mascot, a dressed girl, a little scene."""

import math

import icons
from svg import circle, ellipse, g, path, rect
from style import BASE, BLUSH, DEEP, HAIR, HAIR_DEEP, INK, LIGHT, SKIN, SKIN_SHADE, WHITE, ink

K = ink(5)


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
    """A dressed girl in a 160x300 box (head at the top, feet at the bottom)."""
    light, base, deep = {"Pink": ("#FFE0EC", "#FF8FB8", "#E5608F"), "Mint": ("#D9F7EC", "#7FDCBF", "#3DB58F"),
                         "Lavender": ("#EEE7FF", "#B9A3F0", "#8A6FD3"),
                         "Sky": ("#DDF0FF", "#8CCBFF", "#4C9BE0")}[dress]
    arm = dict(fill="none", stroke=SKIN_SHADE, stroke_width=13, stroke_linecap="round")
    arms = (path("M52 140 L26 196", **arm) + path("M108 140 L134 196", **arm)) if pose == "stand" else \
        (path("M52 140 L22 88", **arm) + path("M108 140 L138 88", **arm))
    return g(
        path("M30 80 Q24 20 80 18 Q136 20 130 80 L138 168 Q80 182 22 168 Z", fill=hair, **K),
        arms,
        path("M62 228 L60 284 M98 228 L100 284", fill="none", stroke=SKIN_SHADE, stroke_width=14,
             stroke_linecap="round"),
        ellipse(56, 288, 16, 9, fill=BASE["Pink"] if dress != "Pink" else DEEP["Lavender"], **ink(4)),
        ellipse(104, 288, 16, 9, fill=BASE["Pink"] if dress != "Pink" else DEEP["Lavender"], **ink(4)),
        path("M56 132 Q80 124 104 132 L132 236 Q80 250 28 236 Z", fill=base, **K),
        path("M58 132 Q80 150 102 132", fill="none", **ink(4)),
        icons.heart_shape(80, 180, 14, WHITE),
        path("M34 230 Q80 244 126 230", fill="none", stroke=WHITE, stroke_width=4, stroke_dasharray="6 8"),
        circle(80, 82, 46, fill=SKIN, **K),
        ellipse(64, 90, 6, 8, fill=INK), ellipse(96, 90, 6, 8, fill=INK),
        circle(62, 87, 2.5, fill=WHITE), circle(94, 87, 2.5, fill=WHITE),
        ellipse(52, 104, 8, 5, fill=BLUSH), ellipse(108, 104, 8, 5, fill=BLUSH),
        path("M72 108 Q80 116 88 108", fill="none", **ink(4)),
        path("M34 78 Q36 36 80 34 Q124 36 126 78 Q108 58 92 62 Q80 48 60 62 Q46 60 34 78 Z", fill=hair, **K),
        path("M56 46 Q72 38 88 42", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round",
             opacity=0.45),
        icons.bow_shape(118, 42, 1.3, light if dress == "Pink" else BASE["Pink"]),
    )


def little_scene(d, w, h):
    """A tiny composed picture (sky, sun, hill, house, tree) for the scene-editor loading picture."""
    clip = d.clip(rect(0, 0, w, h, 18))
    return g(
        rect(0, 0, w, h, 0, fill=LIGHT["Sky"]),
        circle(w * 0.8, h * 0.22, h * 0.1, fill=BASE["Yellow"], **ink(4)),
        ellipse(w * 0.25, h * 0.2, w * 0.12, h * 0.05, fill=WHITE),
        path(f"M0 {h*0.7} Q{w*0.35} {h*0.5} {w*0.7} {h*0.66} T{w} {h*0.6} L{w} {h} L0 {h} Z",
             fill=BASE["Mint"], **ink(4)),
        rect(w * 0.52, h * 0.5, w * 0.22, h * 0.2, 4, fill=WHITE, **ink(4)),
        path(f"M{w*0.49} {h*0.52} L{w*0.63} {h*0.38} L{w*0.77} {h*0.52} Z", fill=BASE["Pink"], **ink(4)),
        rect(w * 0.6, h * 0.6, w * 0.06, h * 0.1, 2, fill=BASE["Lavender"], **ink(3)),
        rect(w * 0.2, h * 0.5, w * 0.04, h * 0.16, 2, fill=HAIR_DEEP, **ink(3)),
        circle(w * 0.22, h * 0.46, h * 0.1, fill=DEEP["Mint"], **ink(4)),
        icons.flower_shape(w * 0.1, h * 0.82, h * 0.05, BASE["Pink"]),
        icons.flower_shape(w * 0.88, h * 0.84, h * 0.05, BASE["Lavender"]),
        clip_path=clip)
