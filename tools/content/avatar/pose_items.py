# SPDX-License-Identifier: MIT
"""Poses (L): the arms, worn with Body2 (which has none).

"H" poses are skin-coloured: the base is white fills (tinted by the skin colour) and the line
drawing "C" is the outline, drawn as wide strokes UNDER the base (PoseLine's order is below
PoseBase), so the two together look like one outlined arm. "O" poses carry their own colours
and outline in the base picture and have no line drawing.

"O" poses hold a thing: their arms are drawn as an "H" pose's (skin-tinted base, outline under it),
and the thing they hold lies on the line drawing in its own colours, so it is never tinted and its
handle runs under the hand that grips it. A pose draws only the arms' position: the sleeves are
those of the top she wears, the hands her own skin.
"""
from catalog import *  # noqa: F401,F403
from wear_items import body_context

ARM_W = 30
POSE_LINE = '#8E5C52'   # the outline of the default skin (tinted body line), which the line drawing cannot follow
SH = (56, -44)          # shoulder joint (right side)


def arm(pts):
    """Arm limb and mitten hand; pts run from the shoulder to the hand centre."""
    (hx, hy), (px, py) = pts[-1], pts[-2]
    h, _ = hand(hx, hy, px, py)
    return [limb(pts, ARM_W)] + h


def creases(pts):
    (hx, hy), (px, py) = pts[-1], pts[-2]
    return hand(hx, hy, px, py)[1]


def mirror_items(items):
    return [(it[0].map(MIRROR), it[1]) if isinstance(it, tuple) else it.map(MIRROR) for it in items]


def h_pose(right, left=None):
    """Both arms; left defaults to the mirror of right."""
    items = arm(right) + (arm(left) if left else mirror_items(arm(right)))
    shapes = merged(items, W0, POSE_LINE)
    n = len(items)
    line_part, base = shapes[:n], shapes[n:]
    cr = creases(right) + (creases(left) if left else [c.map(MIRROR) for c in creases(right)])
    base += [line(c, SKIN_LINE, 2.5) for c in cr]
    base.append(fill(ellipse(SH[0] + 4, SH[1] + 6, 12, 8), SHADE))
    base.append(fill(ellipse(-SH[0] - 4, SH[1] + 6, 12, 8), SHADE))
    return base, line_part


DOWN_L = [(-SH[0], SH[1]), (-80, 10), (-96, 80), (-100, 96)]


def balloon(x, y, color):
    b = ellipse(x, y, 44, 52)
    return [line(Path().M(x, y + 52).Q(x - 20, y + 110, x - 36, y + 180), '#8A7A71', 3),
            fill(poly([(x - 7, y + 60), (x + 7, y + 60), (x, y + 50)]), dark(color, 0.2))] + blob(b, color, dark(color, 0.4), LW) + [
        fill(ellipse(x - 16, y - 20, 9, 14).map(R(25, x - 16, y - 20)), '#FFFFFF', 0.7)]


def lollipop(x, y):
    stick = Path().M(x, y).L(x + 30, y - 80)
    s = [line(stick, '#C8B8C0', 12), line(stick, '#FFFFFF', 7)]
    c = circle(x + 44, y - 116, 40)
    s += blob(c, '#FF8FB8', '#C8406A', LW)
    for r, col in ((29, '#FFFFFF'), (18, '#8FD0FF'), (8, '#FFE27A')):
        s.append(line(circle(x + 44, y - 116, r), col, 6))
    return s


def wand(x, y):
    s = [line(Path().M(x - 10, y + 24).L(x + 40, y - 84), '#B88CFF', 8)]
    st = star(x + 46, y - 108, 34, 0.48, round_=0.3)
    return s + blob(st, '#FFE27A', '#D89A1C', LW) + [fill(circle(x + 38, y - 116, 6), '#FFFFFF', 0.8)]


def poses():
    # Raised hands reach past x = 176, the outer edge of the long front-hair locks, so hair
    # (drawn over the arms) never hides them.
    specs = [
        ('H', [SH, (124, -62), (198, -122)], DOWN_L),                         # waving
        ('H', [SH, (126, -66), (198, -132)], None),                           # cheering
        ('H', [SH, (116, 8), (82, 64)], None),                                # hands on hips
        ('H', [SH, (124, -36), (202, -42)], None),                            # arms wide open
        ('H', [SH, (112, 20), (156, 62)], None),                              # skipping, arms out low
        ('H', [SH, (128, -56), (196, -112)], [(-SH[0], SH[1]), (-112, 20), (-152, 60)]),  # hello, one up
    ]
    out = []
    for i, (kind, right, left) in enumerate(specs):
        base, ln = h_pose(right, left)
        out.append(Item(code('L', i, 'H'), base, C=ln, context=tinted(body(False), TINT['skin'])))
    up = [SH, (126, -66), (196, -126)]
    side = [SH, (124, -24), (192, -64)]
    holding = [
        (up, DOWN_L, balloon(232, -306, '#FF6F9A')),
        (side, [(-SH[0], SH[1]), (-104, 12), (-130, 70)], lollipop(192, -64)),
        ([SH, (128, -52), (196, -100)], DOWN_L, wand(196, -100)),
    ]
    for right, left, thing in holding:
        base, ln = h_pose(right, left)
        out.append(Item(code('L', len(out), 'O'), base, C=thing + ln, context=tinted(body(False), TINT['skin'])))
    return out
