# SPDX-License-Identifier: MIT
"""Gentle looping motions and the animation files that play them.

A motion maps the loop phase t in [0, 1) to a small move of a drawing;
frames sample it evenly, so the last frame runs smoothly into the first.
"""

import json
import math
import os

import svgkit

FPS = 8

# name: (frames, room) -- room is the share of the picture's size kept free
# around the drawing so the moving shape never touches the picture's edge.
MOTIONS = {
    "bob": (6, 0.10),      # floats up and down (balloons)
    "bounce": (6, 0.12),   # hops with a little squash (pets)
    "pulse": (6, 0.08),    # grows and shrinks (hearts, lettering)
    "twinkle": (6, 0.10),  # pulses and tilts (stars, sparkles)
    "wiggle": (6, 0.08),   # tilts left and right
    "sway": (6, 0.08),     # tilts about its base (plants, lettering)
    "flap": (4, 0.04),     # folds its wings (butterfly)
    "swim": (6, 0.10),     # drifts sideways and tilts (fish)
}


def frame_count(motion):
    return MOTIONS[motion][0]


def room(motion):
    return MOTIONS[motion][1]


def pose(motion, t, w, h):
    """(dx, dy, rotate, sx, sy, pivot_y) for phase t of a w x h picture (SVG y down)."""
    s = math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    if motion == "bob":
        return 0, -0.06 * h * s, 3 * c, 1, 1, 0.5
    if motion == "bounce":
        up = abs(math.sin(math.pi * t))
        squash = 1 - 0.06 * (1 - up)
        return 0, -0.10 * h * up, 0, 2 - squash, squash, 0.95
    if motion == "pulse":
        k = 1 + 0.07 * s
        return 0, 0, 0, k, k, 0.5
    if motion == "twinkle":
        k = 1 + 0.09 * s
        return 0, 0, 10 * s, k, k, 0.5
    if motion == "wiggle":
        return 0, 0, 8 * s, 1, 1, 0.5
    if motion == "sway":
        return 0, 0, 6 * s, 1, 1, 0.92
    if motion == "flap":
        return 0, 0, 0, 1 - 0.45 * (0.5 - 0.5 * c), 1, 0.5
    if motion == "swim":
        return 0.06 * w * s, -0.03 * h * c, 6 * c, 1, 1, 0.5
    raise ValueError(f"unknown motion {motion}")


def transform(motion, i, w, h):
    """SVG transform of frame i of the motion for a w x h picture."""
    n = frame_count(motion)
    dx, dy, rot, sx, sy, pivot = pose(motion, i / n, w, h)
    return svgkit.transform_about(w / 2, h * pivot, dx, dy, rot, sx, sy)


def write(out, letter, code, frames):
    """Writes the frame pictures and the animation of one animated entry.

    frames: the SVG texts of the frames, in order.
    """
    names = []
    for i, svg in enumerate(frames):
        name = f"ImagesAni/{letter}/{code}/{code}_{i}"
        svgkit.write(os.path.join(out, name + ".svg"), svg)
        names.append(name)
    anim = {"fps": FPS, "loop": True, "frames": names}
    svgkit.write(os.path.join(out, f"ImagesAni/{letter}/{code}.anim.json"), json.dumps(anim, indent=1) + "\n")
