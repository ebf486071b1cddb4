# SPDX-License-Identifier: MIT
"""Bigger drawings shared by the plain pictures: the mascot, the girl, a little scene."""

import math
import os
import sys

import icons
from svg import circle, ellipse, g, path, rect
from style import BASE, DEEP, HAIR_DEEP, INK, LIGHT, WHITE, ink

K = ink(5)

# Scene things (trees, pets, toys) come from the scene editor's own drawings, restyled there.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene"))
import emoji  # noqa: E402

# The girl is the avatar editor's own figure, composed from the avatar catalogue's drawings.
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "avatar"))
import portrait  # noqa: E402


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


def girl(d, **dress):
    """The avatar editor's girl in a 160x300 box, head at the top, feet on the bottom edge,
    drawn from the avatar catalogue's own parts. Without dress she is the default figure;
    dress takes portrait.shapes' wear, switch, cols and mirror to show her in other items."""
    return portrait.svg_fragment(160, 300, **dress)


# Head and neck of the figure, for small pictures of her.
BUST_VIEW = (-200, -440, 200, -76)


def girl_bust(d, w, h):
    """The default girl's head and neck in a w x h box, cut straight below."""
    return portrait.svg_fragment(w, h, view=BUST_VIEW, corner=0)


def girl_head(d, w, h, view, earring, over):
    """The default girl's head (view: the part of the figure shown) in a w x h box, wearing
    earring entry earring under her fringe, or over it when over is set."""
    return portrait.svg_fragment(w, h, view=view, wear=dict(portrait.layering.RESET_WEAR, P=earring),
                                 switch=dict(portrait.layering.RESET_SWITCH, Earring=1 if over else 0))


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
