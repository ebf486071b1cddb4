# SPDX-License-Identifier: MIT
"""The one pastel candy palette every interface picture draws from."""

# Each hue: light (backgrounds), base (faces of buttons), deep (lips, outlines of that hue).
HUES = {
    "Pink":     ("#FFE0EC", "#FF8FB8", "#E5608F"),
    "Lavender": ("#EEE7FF", "#B9A3F0", "#8A6FD3"),
    "Mint":     ("#D9F7EC", "#7FDCBF", "#3DB58F"),
    "Yellow":   ("#FFF4C9", "#FFD766", "#E9AE2C"),
    "Sky":      ("#DDF0FF", "#8CCBFF", "#4C9BE0"),
    "Peach":    ("#FFE8DB", "#FFB38A", "#E9875A"),
    "Grey":     ("#F0EDF3", "#CFC8D8", "#A49BAF"),
}

LIGHT = {k: v[0] for k, v in HUES.items()}
BASE = {k: v[1] for k, v in HUES.items()}
DEEP = {k: v[2] for k, v in HUES.items()}

INK = "#6B4A7A"        # soft plum used for every outline and glyph line
INK_SOFT = "#9B84A8"   # secondary lines, disabled glyphs
WHITE = "#FFFFFF"
CREAM = "#FFFAF4"
SKIN = "#FFE1CF"
SKIN_SHADE = "#F7C6AE"
BLUSH = "#FF9FBF"
HAIR = "#A8744F"
HAIR_DEEP = "#7C5236"
RED = "#F0607A"

OUTLINE = 4            # stroke width of glyph outlines in a 100-unit icon box
FONT = "Noto Sans"


def ink(width=OUTLINE, colour=INK):
    """Common stroke attributes for glyph outlines."""
    return dict(stroke=colour, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")
