# SPDX-License-Identifier: MIT
"""Accessories: necklaces (O), earrings (P), hats (Q), glasses (R), bags (S), wings (T), tails (U).

Earrings, hats and glasses are drawn in head coordinates (the head is enlarged in generate.py).
"""
import math

from catalog import *  # noqa: F401,F403
from face_items import face_context
from hair_items import bow, flower, heart_clip, clip_star, strand
from wear_items import body_context, PINK, LAV, MINT, SKY, LEMON, PEACH, CORAL, WHITE, RED, NAVY

GOLD, GOLD_D = '#FFD45C', '#C8922A'


def gem(path, color, w=3.5):
    return blob(path, color, dark(color, 0.4), w)


# ---------- O: necklaces ----------

def chain_curve():
    return Path().M(-32, -66).Q(0, -6, 32, -66)


def along(n, t0=0.1, t1=0.9):
    """Points on the necklace curve."""
    pts = []
    for k in range(n):
        t = t0 + (t1 - t0) * k / (n - 1)
        x = (1 - t) ** 2 * -32 + 2 * (1 - t) * t * 0 + t * t * 32
        y = (1 - t) ** 2 * -66 + 2 * (1 - t) * t * -6 + t * t * -66
        pts.append((x, y))
    return pts


def necklace(kind):
    if kind == 'pearls':
        return [s for x, y in along(11, 0.0, 1.0) for s in gem(circle(x, y, 6), '#FFF8F0', 2.5)]
    if kind == 'heart':
        return [line(chain_curve(), GOLD_D, 3)] + heart_clip(0, -26, 14, '#FF5C8A')
    if kind == 'star':
        return [line(chain_curve(), '#C0C8D8', 3)] + clip_star(0, -26, 16, LEMON)
    if kind == 'choker':
        b = rrect(-22, -84, 44, 12, 5)
        return gem(b, PINK, 3) + bow(0, -78, 0.45, PINK)
    if kind == 'lei':
        s = []
        for k, (x, y) in enumerate(along(7, 0.0, 1.0)):
            s += flower(x, y, 13, [PINK, LEMON, SKY][k % 3], WHITE)
        return s
    if kind == 'bell':
        b = rrect(-24, -84, 48, 12, 5)
        bell = circle(0, -60, 11)
        return gem(b, RED, 3) + gem(bell, GOLD, 3) + [line(Path().M(-6, -58).L(6, -58), GOLD_D, 2.5),
                                                        fill(circle(0, -54, 2.5), GOLD_D)]
    if kind == 'crystal':
        d = poly([(0, -44), (11, -30), (0, -8), (-11, -30)])
        return [line(chain_curve(), '#C0C8D8', 3)] + gem(d, '#9FE3F5') + [fill(poly([(0, -40), (5, -31), (0, -16)]), '#FFFFFF', 0.7)]
    if kind == 'candy':
        cols = [PINK, LEMON, MINT, SKY, LAV, CORAL]
        return [s for k, (x, y) in enumerate(along(9, 0.0, 1.0)) for s in gem(circle(x, y, 7), cols[k % 6], 2.5)]
    if kind == 'clover':
        s = [line(chain_curve(), GOLD_D, 3)]
        for a in (0, 90, 180, 270):
            r = math.radians(a)
            s += gem(circle(9 * math.cos(r), -28 + 9 * math.sin(r), 8), '#7ED08A', 2.5)
        return s
    raise ValueError(kind)


def necklaces():
    kinds = ['pearls', 'heart', 'star', 'choker', 'lei', 'bell', 'crystal', 'candy', 'clover']
    # Chains and pendants are drawn a size up from the collar line so they read on the figure;
    # chokers sit on the neck under the chin and keep their size.
    grow = S(1.3, 1.3, 0, -70)
    return [Item(code('O', i), necklace(k) if k in ('choker', 'bell') else mapped(necklace(k), grow),
                 context=body_context()) for i, k in enumerate(kinds)]


# ---------- P: earrings (pairs at the ear lobes) ----------

def earring(kind):
    x, y = -LOBE[0], LOBE[1]
    # Every earring hangs below the lobe, so it shows under the tips of the default side locks.
    if kind == 'stud':
        s = [line(Path().M(x, y).L(x, y + 12), GOLD_D, 2.5)] + gem(circle(x, y + 19, 7), '#9FE3F5', 2.5) + [
            fill(circle(x - 2.5, y + 16.5, 2), '#FFFFFF')]
    elif kind == 'hoop':
        s = [line(circle(x, y + 18, 15), GOLD_D, 7), line(circle(x, y + 18, 15), GOLD, 4)]
    elif kind == 'heart':
        s = [line(Path().M(x, y).L(x, y + 10), GOLD_D, 2.5)] + heart_clip(x, y + 20, 10, '#FF5C8A')
    elif kind == 'star':
        s = [line(Path().M(x, y).L(x, y + 10), GOLD_D, 2.5)] + clip_star(x, y + 22, 12, LEMON)
    elif kind == 'drop':
        d = Path().M(x, y + 6).C(x + 14, y + 24, x + 10, y + 38, x, y + 38).C(x - 10, y + 38, x - 14, y + 24, x, y + 6).Z()
        s = gem(d, '#B88CFF') + [fill(circle(x - 3, y + 28, 3), '#FFFFFF', 0.8)]
    elif kind == 'cherry':
        s = [line(Path().M(x, y).Q(x + 4, y + 10, x - 6, y + 22), '#5E8C3A', 3),
             line(Path().M(x, y).Q(x + 8, y + 12, x + 8, y + 24), '#5E8C3A', 3)]
        for cx in (x - 7, x + 9):
            s += gem(circle(cx, y + 28, 8), '#F0405A', 2.5) + [fill(circle(cx - 3, y + 25, 2), '#FFFFFF')]
    elif kind == 'pearl':
        s = [line(Path().M(x, y).L(x, y + 10), GOLD_D, 2.5)] + gem(circle(x, y + 18, 8), '#FFF8F0', 2.5) + [
            fill(circle(x - 3, y + 15, 2.5), '#FFFFFF')]
    elif kind == 'moon':
        m = Path().M(x + 4, y + 8).C(x - 18, y + 10, x - 16, y + 40, x + 8, y + 38).C(x - 4, y + 32, x - 6, y + 16, x + 4, y + 8).Z()
        s = [line(Path().M(x, y).L(x + 2, y + 8), GOLD_D, 2.5)] + gem(m, GOLD)
    elif kind == 'strawberry':
        b = Path().M(x - 10, y + 14).Q(x, y + 10, x + 10, y + 14).Q(x + 10, y + 32, x, y + 38).Q(x - 10, y + 32, x - 10, y + 14).Z()
        s = [line(Path().M(x, y).L(x, y + 10), GOLD_D, 2.5)] + gem(b, '#F0405A', 2.5) + [
            fill(circle(x + dx, y + dy, 1.5), '#FFF3A0') for dx, dy in ((-4, 20), (4, 22), (0, 28), (-3, 32))] + gem(
            ellipse(x, y + 13, 9, 4), '#7ED08A', 2)
    else:
        raise ValueError(kind)
    # A third larger than life, so they read on a phone.
    return sym(mapped(s, S(1.35, 1.35, x, y)))


def earrings():
    kinds = ['stud', 'hoop', 'heart', 'star', 'drop', 'cherry', 'pearl', 'moon', 'strawberry']
    return [Item(code('P', i), earring(k), context=face_context()) for i, k in enumerate(kinds)]


# ---------- Q: hats ("U" in front of everything, the rest behind the head) ----------

TOP = -372  # top of the hair dome


def hat(kind):
    if kind == 'crown':
        c = poly([(-56, TOP + 22), (-62, TOP - 40), (-32, TOP - 14), (0, TOP - 52), (32, TOP - 14), (62, TOP - 40), (56, TOP + 22)])
        s = gem(c, GOLD, LW)
        for x, col in ((-30, '#FF5C8A'), (0, '#5CC8FF'), (30, '#7ED08A')):
            s += gem(circle(x, TOP + 6, 7), col, 2.5)
        return s + [fill(circle(x, y, 5), '#FFFFFF') for x, y in ((-62, TOP - 44), (0, TOP - 56), (62, TOP - 44))]
    if kind == 'beret':
        b = ellipse(20, TOP + 6, 120, 40).map(R(-10, 20, TOP + 6))
        return gem(b, '#E8587A', LW) + [line(Path().M(20, TOP - 30).L(24, TOP - 48), '#B83A5A', 6)] + [
            fill(ellipse(-20, TOP - 8, 40, 10).map(R(-10, 20, TOP)), '#FFFFFF', 0.3)]
    if kind == 'cap':
        dome = Path().M(-150, -290).C(-150, TOP - 60, 150, TOP - 60, 150, -290).Q(0, -310, -150, -290).Z()
        brim = Path().M(-120, -296).Q(0, -320, 120, -296).Q(130, -270, 0, -262).Q(-130, -270, -120, -296).Z()
        return gem(dome, SKY, LW) + gem(brim, '#5C9EE8', LW) + gem(circle(0, TOP - 20, 9), '#5C9EE8', 3) + clip_star(0, -330, 18, WHITE)
    if kind == 'witch':
        cone = Path().M(-70, TOP + 10).Q(-20, TOP - 100, 40, TOP - 150).Q(10, TOP - 80, 70, TOP + 10).Z()
        brim = ellipse(0, TOP + 14, 170, 30)
        return gem(brim, '#7A4FB8', LW) + gem(cone, '#9B6AD8', LW) + [
            fill(rrect(-68, TOP - 14, 136, 18, 4), LEMON)] + clip_star(22, TOP - 60, 14)
    if kind == 'party':
        cone = poly([(-50, TOP + 16), (10, TOP - 120), (56, TOP + 16)]).map(R(12, 0, TOP))
        return gem(cone, '#8FD0FF', LW) + [Shape(circle(x, y, 6), fill=c, clip=cone) for x, y, c in (
            (-20, TOP - 10, PINK), (16, TOP - 30, LEMON), (2, TOP - 70, PINK), (30, TOP, MINT))] + gem(
            circle(34, TOP - 118, 15), PINK, 3)
    if kind == 'flowers':
        s = []
        for k in range(9):
            a = math.radians(200 + k * 17.5)
            s += flower(150 * math.cos(a), -228 + 144 * math.sin(a), 22, [PINK, WHITE, LEMON, LAV][k % 4],
                        [LEMON, PINK, '#FF9E5E', WHITE][k % 4])
        return s
    if kind == 'bigbow':
        return bow(0, TOP + 4, 2.0, '#FF6F9A')
    if kind == 'beanie':
        d = Path().M(-156, -280).C(-160, TOP - 80, 160, TOP - 80, 156, -280).Q(0, -296, -156, -280).Z()
        s = gem(d, '#FF9E8A', LW) + [line(Path().M(x, -290 + abs(x) * 0.06).Q(x * 0.9, -350, x * 0.6, TOP - 30), '#E07A66', 3)
                                   for x in (-100, -50, 0, 50, 100)]
        s += gem(rrect(-158, -300, 316, 30, 14), '#FFD6CC', LW)
        return s + gem(circle(0, TOP - 52, 24), WHITE, LW)
    if kind == 'bunnyband':
        s = []
        for sx in (-1, 1):
            e = ellipse(sx * 50, TOP - 60, 24, 64).map(R(sx * 12, sx * 50, TOP))
            s += gem(e, WHITE, LW) + [fill(ellipse(sx * 50, TOP - 56, 11, 46).map(R(sx * 12, sx * 50, TOP)), '#FFC4DA')]
        band = Path().M(-150, -270).C(-140, TOP - 40, 140, TOP - 40, 150, -270)
        return s + [line(band, '#C8406A', 18), line(band, PINK, 12)]
    if kind == 'tiara':
        t = Path().M(-70, TOP + 24).Q(0, TOP - 4, 70, TOP + 24).L(40, TOP + 6).L(20, TOP - 10).L(0, TOP - 30).L(-20, TOP - 10).L(-40, TOP + 6).Z()
        return gem(t, '#E0E8F8', LW) + gem(heart(0, TOP - 4, 10), '#FF8FB8', 2.5) + [fill(circle(x, TOP + 8, 4), '#9FE3F5') for x in (-36, 36)]
    # Behind the head (order 2).
    if kind == 'halo':
        r = ellipse(0, TOP - 36, 96, 24)
        return [line(r, GOLD_D, 18), line(r, GOLD, 12), line(ellipse(0, TOP - 40, 80, 16), '#FFF3B0', 3)]
    if kind == 'sunhat':
        brim = ellipse(0, -320, 250, 96)
        crown = Path().M(-110, -330).C(-110, TOP - 90, 110, TOP - 90, 110, -330).Z()
        return gem(brim, '#F7E0A8', LW) + gem(crown, '#F7E0A8', LW) + [fill(rrect(-112, TOP - 34, 224, 26, 8), '#FF8FB8')] + flower(
            92, TOP - 22, 24, WHITE, LEMON)
    if kind == 'catears':
        s = []
        for sx in (-1, 1):
            e = smooth([(sx * 40, -340), (sx * 70, TOP - 86), (sx * 140, -300)], tension=0.3)
            s += gem(e, '#5A4A4A', LW) + [fill(smooth([(sx * 60, -348), (sx * 74, TOP - 60), (sx * 118, -320)], tension=0.3), '#FFB3C8')]
        return s
    if kind == 'bunnyears':
        s = []
        for sx in (-1, 1):
            e = ellipse(sx * 56, TOP - 90, 30, 90).map(R(sx * 10, sx * 56, TOP))
            s += gem(e, WHITE, LW) + [fill(ellipse(sx * 56, TOP - 90, 14, 66).map(R(sx * 10, sx * 56, TOP)), '#FFC4DA')]
        return s
    if kind == 'horns':
        s = []
        for sx in (-1, 1):
            h = smooth([(sx * 60, -330), (sx * 76, TOP - 56), (sx * 112, TOP - 70), (sx * 110, -326)], tension=0.6)
            s += gem(h, '#FF6F6F', LW)
        return s
    raise ValueError(kind)


HATS = [('crown', 'U'), ('beret', 'U'), ('cap', 'U'), ('witch', 'U'), ('party', 'U'), ('flowers', 'U'),
        ('bigbow', 'U'), ('beanie', 'U'), ('bunnyband', 'U'), ('tiara', 'U'),
        ('halo', ''), ('sunhat', ''), ('catears', ''), ('bunnyears', ''), ('horns', '')]


def hats():
    out = []
    for i, (k, mark) in enumerate(HATS):
        out.append(Item(code('Q', i, mark), hat(k), context=face_context(), context_over=(mark != 'U')))
    return out


# ---------- R: glasses ----------

def glasses_item(kind, color, lens=None):
    x, y = -EYE_X, EYE_Y
    d = dark(color, 0.35)
    if kind == 'round':
        rim = circle(x, y, 36)
    elif kind == 'heart':
        rim = heart(x, y + 2, 36)
    elif kind == 'star':
        rim = star(x, y + 2, 44, 0.6, round_=0.3)
    elif kind == 'cat':
        rim = smooth([(x - 42, y - 24), (x + 30, y - 22), (x + 34, y + 10), (x, y + 30), (x - 32, y + 14)], tension=0.7)
    elif kind == 'square':
        rim = rrect(x - 38, y - 28, 76, 58, 14)
    elif kind == 'goggles':
        rim = ellipse(x, y, 42, 36)
    else:
        raise ValueError(kind)
    s = []
    if lens:
        s.append(fill(rim, lens, 0.35 if lens != '#2A2430' else 0.85))
    s += [line(rim, d, 9), line(rim, color, 5)]
    s.append(fill(ellipse(x - 12, y - 14, 9, 5).map(R(-30, x - 12, y - 14)), '#FFFFFF', 0.6))
    temple = Path().M(x - 36, y - 6).L(-146, y - 14)
    s = [line(temple, d, 7), line(temple, color, 4)] + s
    both = sym(s)
    bridge = Path().M(-20, y - 6).Q(0, y - 18, 20, y - 6)
    if kind == 'goggles':
        band = Path().M(-150, y - 10).L(150, y - 10)
        return [line(band, '#7A5A8A', 14)] + both + [line(bridge, d, 10), line(bridge, color, 6)]
    return both + [line(bridge, d, 8), line(bridge, color, 4)]


def monocle():
    x, y = EYE_X, EYE_Y
    rim = circle(x, y, 36)
    return [fill(rim, '#BFE8FF', 0.3), line(rim, '#8A6A2A', 9), line(rim, GOLD, 5),
            line(Path().M(x + 20, y + 30).Q(x + 50, y + 90, x + 30, y + 150), GOLD_D, 3)]


def glasses():
    specs = [('round', '#E8587A', '#FFD6E6'), ('heart', '#FF5C8A', '#FF9EC4'), ('star', '#FFC02E', '#FFF3A0'),
             ('cat', '#9B6AD8', '#E3C8FF'), ('round', '#3A2430', '#2A2430'), ('square', '#4A8ADE', '#CDE8FF'),
             ('goggles', '#8FD0FF', '#CDF2FF'), (None, None, None), ('square', '#FF9E5E', None)]
    out = []
    for i, (k, c, l) in enumerate(specs):
        shapes = monocle() if k is None else glasses_item(k, c, l)
        out.append(Item(code('R', i), shapes, context=face_context()))
    return out


# ---------- S: bags (hang at the right hip; a strap from the left shoulder) ----------

BAG = (124, 128)


def strap(color):
    p = Path().M(-52, -62).Q(30, 20, BAG[0] - 4, BAG[1] - 30)
    return [line(p, dark(color, 0.4), 9), line(p, color, 5)]


def bag(kind):
    x, y = BAG
    if kind == 'heart':
        return strap('#FF8FB8') + gem(heart(x, y, 34), '#FF6F9A', LW) + [fill(circle(x - 12, y - 12, 5), '#FFFFFF', 0.7)]
    if kind == 'bunny':
        s = strap(WHITE)
        for sx in (-1, 1):
            e = ellipse(x + sx * 14, y - 40, 9, 22)
            s += gem(e, WHITE, 3) + [fill(ellipse(x + sx * 14, y - 40, 4, 14), '#FFC4DA')]
        s += gem(circle(x, y, 30), WHITE, LW)
        return s + [fill(circle(x - 10, y - 4, 3), '#3A2430'), fill(circle(x + 10, y - 4, 3), '#3A2430'),
                    fill(ellipse(x, y + 6, 4, 3), '#FF8FB8'), fill(ellipse(x - 18, y + 8, 6, 4), '#FFB3C8', 0.8),
                    fill(ellipse(x + 18, y + 8, 6, 4), '#FFB3C8', 0.8)]
    if kind == 'star':
        # A soft streak of light along the upper arm of the star, not a loose dot.
        return strap(LEMON) + gem(star(x, y, 38, 0.55, round_=0.35), LEMON, LW) + [
            line(Path().M(x - 6, y - 22).Q(x - 4, y - 12, x - 12, y - 6), '#FFFFFF', 4, 0.75)]
    if kind == 'satchel':
        b = rrect(x - 34, y - 26, 68, 54, 10)
        flap = Path().M(x - 34, y - 16).L(x - 34, y - 20).Q(x - 34, y - 26, x - 28, y - 26).L(x + 28, y - 26).Q(x + 34, y - 26, x + 34, y - 20).L(x + 34, y - 4).Q(x, y + 10, x - 34, y - 4).Z()
        return strap('#A8704A') + gem(b, '#C88A5A', LW) + gem(flap, '#B07A52', LW) + gem(circle(x, y + 4, 5), GOLD, 2.5)
    if kind == 'strawberry':
        b = Path().M(x - 34, y - 18).Q(x, y - 30, x + 34, y - 18).Q(x + 34, y + 24, x, y + 40).Q(x - 34, y + 24, x - 34, y - 18).Z()
        s = strap('#7ED08A') + gem(b, '#F0405A', LW)
        s += [fill(ellipse(x + dx, y + dy, 2.5, 3.5), '#FFF3A0') for dx, dy in ((-16, -4), (0, -8), (16, -4), (-10, 12), (10, 12), (0, 26))]
        return s + gem(ellipse(x, y - 24, 30, 9), '#7ED08A', 3)
    if kind == 'cat':
        s = strap('#5A4A4A')
        for sx in (-1, 1):
            s += gem(poly([(x + sx * 28, y - 12), (x + sx * 26, y - 44), (x + sx * 6, y - 26)]), '#FFB35C', 3)
        s += gem(ellipse(x, y, 34, 30), '#FFB35C', LW)
        return s + [fill(circle(x - 11, y - 2, 3.5), '#3A2430'), fill(circle(x + 11, y - 2, 3.5), '#3A2430'),
                    line(Path().M(x - 6, y + 8).Q(x, y + 13, x + 6, y + 8), '#3A2430', 2.5)]
    if kind == 'cloud':
        c = smooth([(x - 38, y + 16), (x - 40, y - 6), (x - 20, y - 22), (x, y - 30), (x + 22, y - 22), (x + 40, y - 6), (x + 38, y + 16)], tension=1.0)
        return strap(SKY) + gem(c, '#F4FAFF', LW) + [fill(ellipse(x - 12, y + 2, 5, 3), '#FF8FB8', 0.7),
                                                   fill(ellipse(x + 12, y + 2, 5, 3), '#FF8FB8', 0.7),
                                                   line(Path().M(x - 5, y - 2).Q(x, y + 3, x + 5, y - 2), '#3A2430', 2.5)]
    if kind == 'basket':
        b = Path().M(x - 36, y - 10).L(x + 36, y - 10).L(x + 28, y + 30).L(x - 28, y + 30).Z()
        s = strap('#A8704A') + [line(Path().M(x - 30, y - 10).Q(x, y - 70, x + 30, y - 10), '#A8704A', 6)]
        s += flower(x - 14, y - 16, 14, PINK, LEMON) + flower(x + 14, y - 18, 14, WHITE, '#FF9E5E')
        s += gem(b, '#E8B878', LW) + [line(Path().M(x - 32, y + 4).L(x + 32, y + 4), '#B8844A', 3),
                                       line(Path().M(x - 30, y + 17).L(x + 30, y + 17), '#B8844A', 3)]
        return s
    if kind == 'purse':
        b = Path().M(x - 34, y - 14).Q(x, y - 24, x + 34, y - 14).Q(x + 40, y + 30, x, y + 30).Q(x - 40, y + 30, x - 34, y - 14).Z()
        return strap(LAV) + gem(b, LAV, LW) + bow(x, y - 14, 0.5, PINK)
    raise ValueError(kind)


def bags():
    kinds = ['heart', 'bunny', 'star', 'satchel', 'strawberry', 'cat', 'cloud', 'basket', 'purse']
    return [Item(code('S', i), bag(k), context=body_context()) for i, k in enumerate(kinds)]


# ---------- T: wings (behind the back) ----------

def wing_pair(left_shapes):
    return sym(left_shapes)


def angel_wing():
    """The left angel wing: a rounded shoulder of coverts and a fan of primaries, longest outside."""
    fill_c, edge, vein = '#FFFFFF', '#9AA8D8', '#C5CEEC'
    coverts = smooth([(-40, -70), (-84, -146), (-152, -200), (-224, -216), (-260, -190), (-266, -128),
                      (-244, -70), (-160, -44), (-86, -36), (-44, -18)], tension=0.8)
    # Primaries, outermost first: (x, y, rx, ry, tilt of the tip outwards).
    prim = [(-238, -64, 25, 84, 14), (-202, -58, 24, 74, 10), (-166, -52, 22, 62, 6), (-132, -46, 20, 50, 2),
            (-100, -40, 18, 40, -2), (-72, -32, 16, 28, -6)]
    feathers = [ellipse(x, y, rx, ry).map(R(a, x, y)) for x, y, rx, ry, a in prim]
    shapes = merged(feathers + [coverts], fill_c, edge)

    def row(pts, depth):
        p = Path().M(*pts[0])
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            p.Q((x0 + x1) / 2, (y0 + y1) / 2 + depth, x1, y1)
        return line(p, vein, 3)
    # Two scalloped rows of coverts following the wing's top curve.
    shapes.append(row([(-74, -112), (-110, -146), (-150, -170), (-192, -182), (-236, -180)], 16))
    shapes.append(row([(-60, -60), (-100, -80), (-140, -96), (-182, -106), (-224, -110), (-252, -104)], 18))
    for x, y, rx, ry, a in prim[:-1]:
        shapes.append(line(Path().M(x, y - ry * 0.1).L(x, y + ry * 0.7).map(R(a, x, y)), vein, 2.5))
    shapes.append(fill(ellipse(-196, -196, 32, 10).map(R(-12, -196, -196)), '#FFFFFF'))
    return shapes


def bee_wing():
    """The left bee wings: a big upper and a small lower clear wing, both swept up and out."""
    film, edge, vein = '#EAF7FF', '#6FA3CF', '#9CC4E4'
    up = ellipse(-150, -128, 108, 60).map(R(28, -150, -128))
    lo = ellipse(-128, -18, 70, 42).map(R(-22, -128, -18))
    shapes = []
    for w, tip in ((lo, (-196, 10)), (up, (-246, -180))):
        shapes += [fill(w, film, 0.78), line(w, edge, LW)]
        # Veins fan out from the root.
        rx, ry = (-56, -30) if w is lo else (-52, -76)
        for f in (0.6, 0.9):
            ex, ey = rx + (tip[0] - rx) * f, ry + (tip[1] - ry) * f
            bend = 18 if w is up else 12
            shapes.append(Shape(Path().M(rx, ry).Q((rx + ex) / 2, (ry + ey) / 2 + bend * (1.2 - f) * 2, ex, ey),
                                stroke=vein, sw=2.5, clip=w))
    shapes.append(fill(ellipse(-196, -166, 26, 9).map(R(28, -196, -166)), '#FFFFFF', 0.9))
    shapes.append(fill(ellipse(-150, -4, 16, 6).map(R(-22, -150, -4)), '#FFFFFF', 0.8))
    return shapes


def wings():
    out = []
    # Fairy: two translucent lobes.
    up = smooth([(-40, -60), (-120, -200), (-230, -210), (-236, -110), (-60, -20)], tension=0.9)
    lo = smooth([(-40, -10), (-170, 10), (-190, 100), (-100, 110), (-40, 20)], tension=0.9)
    fairy = [fill(up, '#BDEBFF', 0.85), fill(lo, '#E3D0FF', 0.85)]
    # Veins fanning out from the root, clipped to each lobe, then the outlines over them.
    for lobe, root, tips, vein in ((up, (-44, -52), [(-236, -190), (-210, -120), (-150, -70)], '#8CCBEF'),
                                   (lo, (-44, 0), [(-180, 70), (-120, 100)], '#C3ABEF')):
        for tx, ty in tips:
            fairy.append(Shape(Path().M(*root).Q((root[0] + tx) / 2, (root[1] + ty) / 2 - 14, tx, ty),
                               stroke=vein, sw=3, clip=lobe))
    fairy += [line(up, '#6FB8E8', LW), line(lo, '#A88AE0', LW),
              fill(ellipse(-170, -170, 34, 12).map(R(-30, -170, -170)), '#FFFFFF', 0.75),
              fill(ellipse(-140, 60, 20, 8).map(R(20, -140, 60)), '#FFFFFF', 0.7)]
    out.append(fairy)
    # Angel: one feathered wing, rounded at the top, with three rows of feathers.
    out.append(angel_wing())
    # Butterfly.
    up = smooth([(-30, -40), (-110, -190), (-220, -170), (-200, -60), (-50, -10)], tension=0.9)
    lo = smooth([(-36, 0), (-150, 30), (-160, 120), (-80, 120), (-30, 30)], tension=0.9)
    b = gem(up, '#FFB35C', LW) + gem(lo, '#FF8FB8', LW)
    b += [fill(circle(x, y, r), c) for x, y, r, c in ((-170, -130, 18, '#FFFFFF'), (-120, -90, 12, '#FFE27A'),
                                                       (-110, 70, 14, '#FFFFFF'), (-150, 90, 8, '#FFE27A'))]
    out.append(b)
    # Bat: scalloped purple.
    bat = Path().M(-40, -50).Q(-140, -190, -240, -140).Q(-210, -100, -220, -50).Q(-180, -70, -160, -20).Q(-120, -50, -100, 0).Q(-70, -30, -40, 10).Z()
    out.append(gem(bat, '#9B6AD8', LW) + [line(Path().M(-50, -40).Q(-140, -120, -220, -130), '#C8A8F0', 3)])
    # Bee: two clear, veined, upswept wings.
    out.append(bee_wing())
    # Dragon: green with ribs.
    dr = Path().M(-40, -60).Q(-100, -200, -230, -220).Q(-200, -150, -220, -80).Q(-180, -90, -160, -30).Q(-120, -60, -100, 0).Q(-70, -30, -40, 0).Z()
    out.append(gem(dr, '#7ED08A', LW) + [line(Path().M(-60, -60).L(x, y), '#4E9A5E', 3) for x, y in ((-220, -212), (-212, -86), (-156, -40))])
    # Candy heart wings.
    hw = heart(-130, -90, 90).map(R(-30, -130, -90))
    out.append(gem(hw, '#FFB3D1', LW) + [fill(heart(-130, -90, 50).map(R(-30, -130, -90)), '#FFD6E6')])
    # Spread wider than the longest back hair, so the wings read as wings behind it too.
    spread = S(1.18, 1.1, 0, -40)
    return [Item(code('T', i), wing_pair(mapped(s, spread))) for i, s in enumerate(out)]


# ---------- U: tails (behind the hips, swinging out to the right) ----------

def tails():
    out = []
    cat = strand([(50, 120), (120, 150), (170, 110), (176, 40), (150, 0)], [20, 20, 20, 19, 16], tip='round')
    out.append(gem(cat, '#6A5A5A', LW))
    fox = smooth([(40, 110), (120, 150), (200, 120), (236, 40), (200, -10), (180, 60), (130, 100), (60, 96)], tension=0.8)
    tip = smooth([(200, -10), (236, 40), (224, 70), (196, 50), (186, 20)], tension=0.8)
    out.append(gem(fox, '#FF9E5E', LW) + [Shape(tip, fill=WHITE, clip=fox)] + [line(fox, dark('#FF9E5E'), LW)])
    # Bunny: a round cotton puff out beside the hip, so it shows from the front.
    # Far enough out that most of it clears the skirt, scalloped so it reads as fluff, and a
    # warm cream rather than white so it does not vanish against the pale editor background.
    bx, by, br = 152, 116, 44
    lobes = 9
    rim = [(bx + br * 0.9 * math.cos(2 * math.pi * k / lobes), by + br * 0.9 * math.sin(2 * math.pi * k / lobes))
           for k in range(lobes + 1)]
    puff = Path().M(*rim[0])
    for k in range(lobes):
        mid = 2 * math.pi * (k + 0.5) / lobes
        puff = puff.Q(bx + br * 1.22 * math.cos(mid), by + br * 1.22 * math.sin(mid), *rim[k + 1])
    puff = puff.Z()
    out.append(blob(puff, '#FFF6F0', '#B08A9C', LW) + [
        Shape(circle(bx + 20, by + 22, 34), fill='#F8E8EE', clip=puff),
        fill(circle(bx - 12, by - 14, 11), '#FFFFFF')])
    devil = Path().M(50, 120).Q(160, 180, 170, 60)
    out.append([line(devil, '#B83A3A', 13), line(devil, '#FF6F6F', 8)] + gem(heart(172, 44, 18).map(R(10, 172, 44)), '#FF6F6F', LW))
    dino = strand([(40, 120), (130, 160), (210, 150), (260, 120)], [50, 40, 26, 6])
    spikes = [poly([(x - 12, y), (x, y - 22), (x + 12, y)]) for x, y in ((110, 134), (160, 138), (206, 128))]
    out.append([s for p in spikes for s in gem(p, '#FFD45C', 3)] + gem(dino, '#7ED08A', LW))
    pup = strand([(50, 120), (130, 116), (170, 76), (156, 40)], [26, 24, 20, 12], tip='round')
    out.append(gem(pup, '#E8B878', LW))
    mer = strand([(40, 120), (110, 150), (170, 130), (200, 90)], [34, 30, 22, 12], tip='round')
    fin = Path().M(196, 94).Q(230, 40, 250, 60).Q(220, 90, 246, 120).Q(220, 110, 196, 94).Z()
    out.append(gem(fin, '#8FD0FF', LW) + gem(mer, '#5CC8C8', LW) + [
        line(arc(120 + k * 26, 140 - k * 6, 10, 200, 340), '#3FA0A0', 2.5) for k in range(3)])
    return [Item(code('U', i), s) for i, s in enumerate(out)]
