# SPDX-License-Identifier: MIT
"""The girl as the avatar editor shows her, composed from the catalogue's own drawings for
pictures made outside the game (menu, loading and tutorial pictures), so they cannot drift
from the figure a child dresses.

Import from another generator after putting this folder on sys.path; nothing is written.
"""
import itertools
import os
import sys

_here = os.path.dirname(os.path.abspath(__file__))
if _here not in sys.path:
    sys.path.append(_here)
import catalog  # noqa: E402
import figure  # noqa: E402
import layering  # noqa: E402
import wardrobe  # noqa: E402
from svgdraw import MIRROR, Group, bbox, body_xml, mapped, rrect, tinted  # noqa: E402

_lists = None
_ids = itertools.count()


def lists():
    """Every category's items in figure coordinates, head items at their worn size."""
    global _lists
    if _lists is None:
        _lists = wardrobe.wearables()
        for letter in catalog.HEAD_LETTERS:
            _lists[letter] = [it.mapped(catalog.HEAD_SCALE) for it in _lists[letter]]
    return _lists


def colours(skin=0, hair=0, eye=0):
    """Palette tints by entry, as the colour window picks them (0 is the default figure's)."""
    base, line = catalog.HAIR[hair]
    return {'skin': catalog.SKIN[skin], 'hair': base, 'hairline': line, 'eye': catalog.EYE[eye]}


def shapes(wear=None, switch=None, cols=None, mirror=()):
    """The dressed figure's shapes in drawing order, in figure units (y down, origin at the body
    canvas centre). wear maps a category letter to an entry index (default: what Reset wears);
    switch holds layer switch flags; mirror lists the categories worn reversed."""
    wear = dict(layering.RESET_WEAR if wear is None else wear)
    switch = dict(layering.RESET_SWITCH if switch is None else switch)
    cols = cols or colours()
    items = lists()
    layers = [(layering.order('Body', '', switch), layering.RANK['Body'],
               tinted(figure.body('L' not in wear), cols['skin']))]
    for letter, idx in wear.items():
        item = items[letter][idx]
        for layer, suf in layering.pictures(letter, item.code):
            part = item.parts.get(suf)
            if not part:
                continue
            # A reversed item is reflected about the figure's centre line, as the game mirrors it.
            if letter in mirror:
                part = mapped(part, MIRROR)
            t = layering.tint(layer, item.code, cols)
            layers.append((layering.order(layer, item.code, switch), layering.RANK[layer],
                           tinted(part, t) if t else part))
    layers.sort(key=lambda t: (t[0], t[1]))
    return [s for _, _, part in layers for s in part]


def default_bbox():
    """Extent of the default figure, so every portrait shares one scale whatever she wears."""
    return bbox(shapes())


def svg_fragment(box_w, box_h, view=None, corner=30, **kw):
    """SVG elements of the figure fitted into a box_w x box_h box (y down, top-left at 0, 0):
    view (x0, y0, x1, y1 in figure units) is the part shown, by default the whole default
    figure, cut to that part with corners rounded by corner box units; she stands centred
    with her feet on the bottom edge."""
    x0, y0, x1, y1 = view or default_bbox()
    s = min(box_w / (x1 - x0), box_h / (y1 - y0))
    drawn = shapes(**kw)
    if view:
        drawn = [Group(drawn, rrect(x0, y0, x1 - x0, y1 - y0, corner / s))]
    tx = box_w / 2 - s * (x0 + x1) / 2
    ty = box_h - s * y1
    body = body_xml(drawn, 'pw%d_' % next(_ids))
    return '<g transform="translate(%.2f %.2f) scale(%.4f)">%s</g>' % (tx, ty, s, body)
