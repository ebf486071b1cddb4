# SPDX-License-Identifier: MIT
"""Grid button pictures: a preview of the item on a soft rounded square, or a palette swatch."""
from catalog import *  # noqa: F401,F403
from acc_items import BAG

SIZE = 100
INNER = 80          # the item preview fits in this square
MAX_ZOOM = 2.0      # small items are enlarged at most this much
FACE_ZOOM = 3.2     # eyes, mouths and cheek marks alone on their button are enlarged up to this much
# Categories whose button shows the item alone: a child scans these by the item's own shape and
# colours. The others (hair, earrings, hats, glasses) sit on a clean light crop of the face.
ALONE = set('ABCEIJKMNOST')
FOCUS_ZOOM = 3.0    # ... and a close-up of one piece of a pair at most this much
FOCUS_MIN = 48      # figure units: a close-up still shows some of the face around the piece
BROW_TO_EYE = 40    # figure units from a brow down to the top of the eye
LENS_X = 126        # glasses buttons fit |x| <= this (figure units): the lenses and the bridge

BACKS = {  # soft background per group of categories
    'face': ('#FFF1F4', '#F4C6D2'), 'hair': ('#FFF6E8', '#F2D2A6'), 'wear': ('#EEF6FF', '#B9D5F2'),
    'acc': ('#F3EEFF', '#CFC2F0'), 'fun': ('#EFFAF2', '#B5E2C2'),
}
GROUP = {**{c: 'face' for c in 'ABCDE'}, **{c: 'hair' for c in 'FGH'}, **{c: 'wear' for c in 'IJKLMN'},
         **{c: 'acc' for c in 'OPQRS'}, **{c: 'fun' for c in 'TU'}}


def tint_of(letter, suffix, item_code):
    """The default colour a part is multiplied by in the game, or None when never tinted."""
    if letter in 'FGH':
        return {'': TINT['hair'], 'L': TINT['hairline']}.get(suffix)
    if letter == 'D' and suffix == '':
        return TINT['skin']
    if letter == 'B' and suffix == '':
        return TINT['eye']
    if letter == 'L' and suffix == '':   # every pose's arms take her skin ("H" and "O" alike)
        return TINT['skin']
    return None


def item_shapes(letter, item):
    """The item's parts stacked base, L, W, A, C, each with its default tint."""
    out = []
    # A pose's line drawing lies under its base (PoseLine is ordered below PoseBase).
    for suf in (('C', '') if letter == 'L' else ('', 'L', 'W', 'A')):
        if suf in item.parts:
            t = tint_of(letter, suf, item.code)
            out += tinted(item.parts[suf], t) if t else item.parts[suf]
    return out


def _centre_x(shape):
    b = shape.bbox()
    return (b[0] + b[2]) / 2


def _at_least(b, size):
    """The box grown about its centre to at least size x size."""
    cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    hw, hh = max(b[2] - b[0], size) / 2, max(b[3] - b[1], size) / 2
    return (cx - hw, cy - hh, cx + hw, cy + hh)


def focus(letter, shapes):
    """(shapes to draw, box to fit, zoom cap) of a button.

    Pairs far apart (brows, earrings, cheek marks) show their left piece close up; glasses fit
    their lenses (the temples run off the button); bags fit the bag, not the long strap.
    """
    left = [s for s in shapes if _centre_x(s) < -12]
    right = [s for s in shapes if _centre_x(s) > 12]
    if letter == 'P':
        return left, _at_least(bbox(left), FOCUS_MIN), FOCUS_ZOOM
    if letter in 'ABE' and left and right:
        # A pair shows one piece, large: a brow, an eye (the right one, where a wink is), a cheek mark.
        piece = right if letter == 'B' else left
        return piece, bbox(piece), FOCUS_ZOOM if letter != 'B' else FACE_ZOOM
    b = bbox(shapes)
    if letter in 'CE':
        return shapes, b, FACE_ZOOM
    if letter == 'R':
        return shapes, (max(b[0], -LENS_X), b[1], min(b[2], LENS_X), b[3]), MAX_ZOOM
    if letter == 'S':
        bag = [s for s in shapes if abs(_centre_x(s) - BAG[0]) < 70]
        return shapes, bbox(bag or shapes), MAX_ZOOM
    return shapes, b, MAX_ZOOM


def item_button(letter, item):
    shapes, b, zmax = focus(letter, item_shapes(letter, item))
    w, h = b[2] - b[0], b[3] - b[1]
    z = min(INNER / w, INNER / h, zmax)
    cx, cy = (b[0] + b[2]) / 2, (b[1] + b[3]) / 2
    place = chain(T(-cx, -cy), S(z), T(SIZE / 2, SIZE / 2))
    ctx = [] if letter in ALONE else mapped(item.context, place)
    art = mapped(shapes, place)
    # Outlines shrink with the zoom; keep them readable.
    for s in ctx + art:
        if s.stroke:
            s.sw = max(1.2, s.sw * z)
    bg, edge = BACKS[GROUP[letter]]
    box = rrect(3, 3, SIZE - 6, SIZE - 6, 20)
    layers = (art + ctx) if item.context_over else (ctx + art)
    return [fill(box, bg), Group(layers, box), line(box, edge, 3)]


def swatch(color, ring=None):
    s = [fill(circle(32, 32, 29), color), line(circle(32, 32, 29), ring or dark(color, 0.3), 3)]
    if ring:
        s.append(line(circle(32, 32, 22), ring, 5))
    s.append(fill(ellipse(23, 22, 8, 5).map(R(-35, 23, 22)), '#FFFFFF', 0.55))
    return s


SWATCH_CANVAS = (0, 0, 64, 64)
BUTTON_CANVAS = (0, 0, SIZE, SIZE)
