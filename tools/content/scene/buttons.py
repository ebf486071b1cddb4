# SPDX-License-Identifier: MIT
"""Grid button pictures: a preview on a soft rounded square, 100 x 100 units."""

import os

import svgkit

SIZE = 100
INSET = 12  # free border around the preview inside the square

# Per list: tile colour and its rim; one gentle tint per category keeps the
# grids calm and tells the categories apart.
TILES = {
    "B": ("#FFF6E3", "#F4D9A6"),
    "C": ("#E9F6FF", "#B9DDF5"),
    "D": ("#F1ECFF", "#D3C6F7"),
    "E": ("#FFEFF5", "#F7C4D8"),
    "F": ("#EEF8EC", "#C4E5BC"),
}


def tile(letter):
    fill, rim = TILES[letter]
    return (svgkit.rounded_square(2, 2, SIZE - 4, 20, fill, rim, 3) +
            '<rect x="8" y="8" width="84" height="40" rx="16" fill="#FFFFFF" opacity="0.35"/>')


def write(out, letter, index, preview, inset=INSET):
    """preview(x, y, w, h) returns the markup of the item drawn into that box."""
    body = tile(letter) + preview(inset, inset, SIZE - 2 * inset, SIZE - 2 * inset)
    svgkit.reset_ids()
    svgkit.write(os.path.join(out, f"ClothesButtons/Scene/{letter}/{index:03d}.svg"),
                 svgkit.document(SIZE, SIZE, body))


def write_framed(out, letter, index, inner, clip_fill=None):
    """A button whose preview fills the whole rounded square (backgrounds):
    inner(x, y, w, h) draws the full square, clipped to its rounded shape."""
    cid = "clip"
    body = (f'<defs><clipPath id="{cid}"><rect x="5" y="5" width="90" height="90" rx="18"/></clipPath></defs>'
            f'<g clip-path="url(#{cid})">{inner(5, 5, 90, 90)}</g>'
            '<rect x="4" y="4" width="92" height="92" rx="19" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
            f'<rect x="2" y="2" width="96" height="96" rx="21" fill="none" stroke="{TILES[letter][1]}" stroke-width="3"/>')
    svgkit.write(os.path.join(out, f"ClothesButtons/Scene/{letter}/{index:03d}.svg"),
                 svgkit.document(SIZE, SIZE, body))
