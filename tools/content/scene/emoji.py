"""Access to the vendored emoji drawings (third_party/fluent-emoji-flat).

Each drawing is a 32x32 SVG; bounds.json holds the box its paint really
covers, so pictures can be cropped to the visible shape and touch boxes
match what the child sees.
"""

import json
import os
import re

import svgkit

SET_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "third_party", "fluent-emoji-flat")

_bodies = {}
_bounds = None


def _load_bounds():
    global _bounds
    if _bounds is None:
        with open(os.path.join(SET_DIR, "bounds.json"), encoding="utf-8") as f:
            _bounds = json.load(f)
    return _bounds


def body(name):
    """Inner markup of the drawing (everything inside its <svg> element)."""
    if name not in _bodies:
        with open(os.path.join(SET_DIR, name + ".svg"), encoding="utf-8") as f:
            text = f.read()
        m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
        if not m:
            raise ValueError(f"emoji {name}: no <svg> element")
        _bodies[name] = m.group(1).strip()
    return _bodies[name]


def bounds(name):
    """(x0, y0, x1, y1) of the painted area in the drawing's 32-unit box."""
    return tuple(_load_bounds()[name])


def aspect(name):
    x0, y0, x1, y1 = bounds(name)
    return (x1 - x0) / (y1 - y0)


def fit(name, x, y, w, h, transform=None, flip=False):
    """The drawing scaled to fit centred in the rectangle (x, y, w, h), aspect kept.

    transform, if given, is applied around the fitted drawing (in the
    rectangle's coordinates), which is how animation frames move a drawing.
    """
    x0, y0, x1, y1 = bounds(name)
    bw, bh = x1 - x0, y1 - y0
    s = min(w / bw, h / bh)
    ox = x + (w - bw * s) / 2
    oy = y + (h - bh * s) / 2
    if flip:
        place = f"translate({svgkit.num(ox + bw * s)} {svgkit.num(oy)}) scale({svgkit.num(-s)} {svgkit.num(s)}) translate({svgkit.num(-x0)} {svgkit.num(-y0)})"
    else:
        place = f"translate({svgkit.num(ox)} {svgkit.num(oy)}) scale({svgkit.num(s)}) translate({svgkit.num(-x0)} {svgkit.num(-y0)})"
    inner = svgkit.prefix_ids(body(name), svgkit.fresh_id("e") + "_")
    g = f'<g transform="{place}">{inner}</g>'
    if transform:
        g = f'<g transform="{transform}">{g}</g>'
    return g


def at(name, cx, cy, size, rotate=0.0, flip=False):
    """The drawing centred on (cx, cy), its longer side `size` units."""
    a = aspect(name)
    w, h = (size, size / a) if a >= 1 else (size * a, size)
    t = f"rotate({svgkit.num(rotate)} {svgkit.num(cx)} {svgkit.num(cy)})" if rotate else None
    return fit(name, cx - w / 2, cy - h / 2, w, h, transform=t, flip=flip)
