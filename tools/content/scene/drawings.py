# SPDX-License-Identifier: MIT
"""Drawings of our own, written in the vendored set's form (a 32-unit box, flat fills) so emoji.py
styles them like the rest: the whole pets (animals.py) and the rainbow, a full arch standing on a
cloud at each foot where the vendored one is a quarter arc cut off by its box."""

import animals

RAINBOW = ["#FF6F7F", "#FFA94E", "#FFE066", "#7ED98A", "#6FB8FF", "#B58CF0"]


def rainbow():
    d = animals.Drawing()
    cx, cy, outer, band = 16, 23, 14.4, 1.55
    for i, colour in enumerate(RAINBOW):
        d.band(cx, cy, outer - (i + 1) * band, outer - i * band, colour)
    for s in (-1, 1):
        x = cx + s * (outer - 3.2 * 1.55)
        d.ellipse(x - s * 0.2, cy + 1.8, 4.6, 2.8, "#FFFFFF")
        d.circle(x + s * 2.4, cy + 0.6, 2.4, "#FFFFFF")
        d.circle(x - s * 2.0, cy - 0.2, 2.7, "#FFFFFF")
    return d


def all_drawings():
    out = animals.drawings()
    d = rainbow()
    out["rainbow-arch"] = (d.markup(), d.bounds())
    return out
