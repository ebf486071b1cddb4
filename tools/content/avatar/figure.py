# SPDX-License-Identifier: MIT
"""The figure's body and its anchor points, in figure units with y pointing DOWN (SVG style).

The figure origin is the centre of the body canvas; data positions flip y (see generate.py).
Everything is symmetric about x = 0, so mirrored items land on the matching side.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'common'))
from svgdraw import *  # noqa: E402,F401,F403

# Tinted layers are drawn in white and greys; the game multiplies them by the palette colour.
W0 = '#FFFFFF'
SHADE = '#E6E6E6'
SHADE2 = '#D2D2D2'
GLINE = '#8A8A8A'   # outline of tinted pictures: becomes a darker shade of the tint
# Outline of the skin: a warm brown before tinting, so the tinted outline stays in the warm family
# of the hair and clothes outlines (on the default skin it comes out near dark(skin)).
SKIN_LINE = '#9A6458'
LW = 4              # standard outline width

# Anchors.
HEAD = (0, -212)
FACE_RX, FACE_RY = 138, 126
FACE_TOP = HEAD[1] - FACE_RY
EYE_X, EYE_Y = 56, -184
BROW_Y = -246
MOUTH = (0, -126)
CHEEK_X, CHEEK_Y = 88, -142
EAR_X, EAR_Y = 138, -196
LOBE = (142, -172)
NECK_Y = -58
SHOULDER = (62, -42)
HIP_Y = 110
LEG_X = 37
ANKLE_Y = 372
FOOT_Y = 392
HAND1 = (100, 96)
BODY_CANVAS = (-230, -430, 460, 860)


def merged(items, color, line, sw=LW):
    """One silhouette with a single outline: items are Paths (filled) or (Path, width) limbs."""
    under, over = [], []
    for it in items:
        if isinstance(it, tuple):
            p, w = it
            under.append(Shape(p, stroke=line, sw=w + 2 * sw))
            over.append(Shape(p, stroke=color, sw=w))
        else:
            under.append(Shape(it, fill=line, stroke=line, sw=2 * sw))
            over.append(Shape(it, fill=color))
    return under + over


def limb(pts, width):
    return (smooth(pts, closed=False), width)


def torso_path():
    pts = [(0, -60), (38, -60), (62, -48), (68, -20), (61, 30), (69, 88), (72, 128), (40, 144),
           (0, 138), (-40, 144), (-72, 128), (-69, 88), (-61, 30), (-68, -20), (-62, -48), (-38, -60)]
    return smooth(pts)


def leg_paths():
    leg = smooth([(-71, 108), (-67, 250), (-54, 374), (-22, 374), (-12, 250), (-3, 116)], tension=0.7)
    foot = ellipse(-40, FOOT_Y, 25, 17)
    return [leg, foot, leg.map(MIRROR), foot.map(MIRROR)]


def neck_path():
    return rrect(-19, -110, 38, 62, 12)


def hand(hx, hy, px, py, size=1.0):
    """A mitten hand at the end of an arm running from (px, py) to (hx, hy): a palm a little
    wider than the arm and a thumb on the side facing the body. Returns (outline shapes to
    merge, crease lines drawn over the fill)."""
    import math
    dx, dy = hx - px, hy - py
    d = math.hypot(dx, dy) or 1.0
    ux, uy = dx / d, dy / d
    # The body side: the perpendicular pointing towards the figure's centre line.
    nx, ny = -uy, ux
    if nx * (-hx) < 0:
        nx, ny = -nx, -ny
    ang = math.degrees(math.atan2(uy, ux)) - 90
    cx, cy = hx + ux * 3 * size, hy + uy * 3 * size
    palm = ellipse(cx, cy, 17 * size, 21 * size).map(R(ang, cx, cy))
    tx, ty = hx + nx * 13 * size - ux * 3 * size, hy + ny * 13 * size - uy * 3 * size
    thumb = ellipse(tx, ty, 6.5 * size, 11 * size).map(R(ang - 28 * (1 if nx * ux - ny * uy >= 0 else -1), tx, ty))
    creases = []
    for k in (-5, 3):
        a = (cx + ux * 9 * size + nx * k * size, cy + uy * 9 * size + ny * k * size)
        b = (cx + ux * 17 * size + nx * k * size, cy + uy * 17 * size + ny * k * size)
        creases.append(Path().M(*a).L(*b))
    return [palm, thumb], creases


def arm1():
    """Body1's arms hanging beside the torso (left side; mirror for the right)."""
    h, _ = hand(-HAND1[0], HAND1[1], -96, 80)
    return [limb([(-56, -44), (-80, 10), (-96, 80)], 30)] + h


def arm1_creases():
    _, c = hand(-HAND1[0], HAND1[1], -96, 80)
    return c + [p.map(MIRROR) for p in c]


def body(with_arms):
    items = [neck_path(), torso_path()] + leg_paths()
    if with_arms:
        a = arm1()
        items = a + [(it[0].map(MIRROR), it[1]) if isinstance(it, tuple) else it.map(MIRROR) for it in a] + items
    shapes = merged(items, W0, SKIN_LINE)
    if with_arms:
        shapes += [line(c, SKIN_LINE, 2.5) for c in arm1_creases()]
    # Soft shading under the chin (none on the knees: it would show as smudges under skirts).
    shapes.append(fill(ellipse(0, -92, 22, 12), SHADE))
    return shapes


def face(kind):
    """Head shapes (tinted by skin). kind picks the silhouette and the ears."""
    cx, cy = HEAD
    rx, ry = FACE_RX, FACE_RY
    if kind == 'round':
        head = smooth([(0, cy - ry), (rx * 0.8, cy - ry * 0.8), (rx, cy), (rx * 0.82, cy + ry * 0.72),
                       (0, cy + ry), (-rx * 0.82, cy + ry * 0.72), (-rx, cy), (-rx * 0.8, cy - ry * 0.8)])
    elif kind == 'mochi':
        head = smooth([(0, cy - ry), (rx * 0.78, cy - ry * 0.82), (rx * 1.0, cy - 4), (rx * 0.93, cy + ry * 0.62),
                       (rx * 0.5, cy + ry * 0.96), (0, cy + ry * 1.02), (-rx * 0.5, cy + ry * 0.96),
                       (-rx * 0.93, cy + ry * 0.62), (-rx * 1.0, cy - 4), (-rx * 0.78, cy - ry * 0.82)])
    elif kind == 'oval':
        head = smooth([(0, cy - ry), (rx * 0.76, cy - ry * 0.82), (rx * 0.95, cy), (rx * 0.7, cy + ry * 0.76),
                       (0, cy + ry * 1.04), (-rx * 0.7, cy + ry * 0.76), (-rx * 0.95, cy), (-rx * 0.76, cy - ry * 0.82)])
    else:  # 'heart': softly pointed chin
        head = smooth([(0, cy - ry), (rx * 0.8, cy - ry * 0.8), (rx, cy - 6), (rx * 0.74, cy + ry * 0.66),
                       (rx * 0.3, cy + ry * 0.94), (0, cy + ry * 1.04), (-rx * 0.3, cy + ry * 0.94),
                       (-rx * 0.74, cy + ry * 0.66), (-rx, cy - 6), (-rx * 0.8, cy - ry * 0.8)])
    return head


def ears(kind):
    if kind == 'elf':
        e = smooth([(-EAR_X + 10, EAR_Y - 22), (-EAR_X - 46, EAR_Y - 44), (-EAR_X - 14, EAR_Y + 10),
                    (-EAR_X + 6, EAR_Y + 26)], tension=0.8)
    else:
        e = ellipse(-EAR_X, EAR_Y, 17, 24)
    return [e, e.map(MIRROR)]


def face_shapes(kind, ear='round'):
    head = face(kind)
    e = ears(ear)
    shapes = merged(e, W0, SKIN_LINE) + [fill(ellipse(-EAR_X - 2, EAR_Y + 2, 7, 12), SHADE),
                                        fill(ellipse(EAR_X + 2, EAR_Y + 2, 7, 12), SHADE)]
    shapes += merged([head], W0, SKIN_LINE)
    return shapes
