# SPDX-License-Identifier: MIT
"""Hair: front hair (F), back hair (G), extra pieces (H).

Bases are white with grey shading (tinted by the hair colour); line drawings "L" are white too
(tinted by the hair line colour); "W" is a real white shine; "A" accessories are in real colours.
"""
import math

from catalog import *  # noqa: F401,F403
from face_items import face_context

HLW = 4.5          # hair line width
HCX, HCY, HRX, HRY = 0, -222, 157, 150   # the hair's outer dome over the head


def strand(center, widths, tip='point'):
    """A tapered lock along a centre polyline; widths per point."""
    n = len(center)
    left, right = [], []
    for i, (x, y) in enumerate(center):
        a, b = center[max(0, i - 1)], center[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1
        nx, ny = -dy / d, dx / d
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    pts = left + ([center[-1]] if tip == 'point' else []) + right[::-1]
    return smooth(pts, tension=0.9)


def dome_top(x_from, x_to):
    """Outer dome over the head from the right side (x_from > 0) to the left (x_to < 0), as a path tail."""
    p = Path()
    p.C(HRX, HCY - HRY * 0.56, HRX * 0.56, HCY - HRY, 0, HCY - HRY)
    p.C(-HRX * 0.56, HCY - HRY, -HRX, HCY - HRY * 0.56, -HRX, HCY)
    return p


# ---------- F: front hair ----------

def fringe(tips, temple_y, y_notch, point=0.45):
    """Locks across the forehead, left to right, from temple to temple."""
    p = Path().M(-124, temple_y)
    for i, (tx, ty) in enumerate(tips):
        a = p.last()
        if i + 1 < len(tips):
            nx, ny = (tx + tips[i + 1][0]) / 2, y_notch + (ty - tips[0][1]) * 0.3
        else:
            nx, ny = 124, temple_y
        p.Q(a[0] + (tx - a[0]) * 0.2, ty - (ty - a[1]) * point, tx, ty)
        p.Q(nx + (tx - nx) * 0.2, ty - (ty - ny) * point, nx, ny)
    return p


def side_lock(length):
    """The left lock, from the dome's side down to its tip and up to the temple."""
    if length is None:  # no lock: the hair ends above the ear
        return Path().M(-HRX, HCY).Q(-156, -236, -148, -244).Q(-136, -256, -124, -262)
    if length > -130:
        # Locks below the chin taper in towards the chest and stay inside x = -147 (head units),
        # clear of the raised hands of the poses, which are drawn under the front hair.
        return (Path().M(-HRX, HCY).C(-160, -196, -146, length - 60, -134, length)
                .Q(-124, length - 6, -117, length - 34).L(-120, -232).Q(-121, -252, -124, -262))
    tip = (-146, length)
    return (Path().M(-HRX, HCY).C(-162, -190, -160, length - 30, tip[0], tip[1])
            .Q(-128, length - 14, -124, length - 50).L(-122, -232).Q(-121, -252, -124, -262))


def front_path(tips, side_l, side_r, temple_y=-262, y_notch=-292, flat=False, point=0.45):
    if flat:
        y = tips[0][1]
        fr = Path().M(-124, temple_y).Q(-118, y, -90, y).Q(0, y + 6, 90, y).Q(118, y, 124, temple_y)
    else:
        fr = fringe(tips, temple_y, y_notch, point)
    p = side_lock(side_l)
    p.segs += fr.segs[1:]
    right = side_lock(side_r).map(MIRROR).reversed()
    p.segs += right.segs[1:]
    p.extend(dome_top(HRX, -HRX))
    return p.Z()


def shine():
    s = []
    for a0, a1 in ((214, 240), (252, 288), (300, 326)):
        s.append(line(arc(0, -232, 116, a0, a1), '#FFFFFF', 11, 0.6))
    return s


def front_item(i, tips, side_l=-150, side_r=None, acc=None, extra=None, flat=False, temple_y=-262,
               y_notch=-292, strands=None, shine_=True, point=0.45):
    side_r = side_l if side_r is None else side_r
    path = front_path(tips, side_l, side_r, temple_y, y_notch, flat, point)
    shapes = [fill(path, W0), Shape(ellipse(0, -262, 170, 34), fill=SHADE, clip=path),
              Shape(ellipse(0, -400, 120, 40), fill='#F4F4F4', clip=path)]
    lines = [line(path, W0, HLW)]
    for x0, x1 in (strands or [(-40, -62), (40, 62), (-96, -110), (96, 110)]):
        lines.append(line(Path().M(x0 * 0.6, -350).Q(x0, -320, x1, -286), W0, 3.5))
    if extra:
        shapes = [fill(e, W0) for e in extra] + shapes
        lines = [line(e, W0, HLW) for e in extra] + lines
    it = Item(code('F', i), shapes, L=lines, W=shine() if shine_ else [line(arc(0, -232, 116, 240, 262), '#FFFFFF', 8, 0.7)],
              A=acc, context=face_context())
    return it


def bow(cx, cy, s=1.0, color='#FF7AA8', rot=0):
    d = dark(color, 0.4)
    l = Path().M(cx, cy).C(cx - 10 * s, cy - 22 * s, cx - 34 * s, cy - 20 * s, cx - 32 * s, cy).C(
        cx - 34 * s, cy + 20 * s, cx - 10 * s, cy + 22 * s, cx, cy).Z()
    r = l.map(lambda p: (2 * cx - p[0], p[1]))
    tails = [strand([(cx - 4 * s, cy + 4 * s), (cx - 12 * s, cy + 22 * s), (cx - 16 * s, cy + 36 * s)], [10 * s, 9 * s, 8 * s]),
             strand([(cx + 4 * s, cy + 4 * s), (cx + 12 * s, cy + 22 * s), (cx + 16 * s, cy + 36 * s)], [10 * s, 9 * s, 8 * s])]
    knot = ellipse(cx, cy, 9 * s, 10 * s)
    shapes = []
    for p in tails + [l, r]:
        shapes += blob(p, color, d, 3.5)
    shapes += [fill(Path().M(cx - 6 * s, cy - 2 * s).Q(cx - 18 * s, cy - 12 * s, cx - 26 * s, cy - 4 * s), light(color, 0.5)),
               ]
    shapes += blob(knot, color, d, 3.5)
    shapes.append(fill(circle(cx - 3 * s, cy - 3 * s, 3 * s), light(color, 0.6)))
    return mapped(shapes, R(rot, cx, cy)) if rot else shapes


def clip_star(cx, cy, r, color='#FFD23F'):
    s = star(cx, cy, r, 0.5, round_=0.35)
    return blob(s, color, dark(color, 0.35), 3.5) + [fill(circle(cx - r * 0.25, cy - r * 0.25, r * 0.18), '#FFFFFF')]


def flower(cx, cy, r, color='#FF9EC4', core='#FFD966'):
    s = []
    for k in range(5):
        a = math.radians(k * 72 - 90)
        s += blob(circle(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), r * 0.5), color, dark(color, 0.35), 3)
    s += blob(circle(cx, cy, r * 0.36), core, dark(core, 0.35), 3)
    return s


def heart_clip(cx, cy, s, color='#FF6F9A'):
    h = heart(cx, cy, s)
    return blob(h, color, dark(color, 0.35), 3.5) + [fill(circle(cx - s * 0.4, cy - s * 0.3, s * 0.18), '#FFFFFF')]


def cherries(cx, cy):
    s = [line(Path().M(cx - 12, cy + 8).Q(cx - 6, cy - 18, cx + 6, cy - 22), '#5E8C3A', 4),
         line(Path().M(cx + 12, cy + 10).Q(cx + 8, cy - 10, cx + 6, cy - 22), '#5E8C3A', 4)]
    s += blob(ellipse(cx + 10, cy - 24, 10, 6).map(R(-25, cx + 10, cy - 24)), '#7CC46A', '#4E8A3A', 3)
    for x, y in ((cx - 12, cy + 12), (cx + 13, cy + 14)):
        s += blob(circle(x, y, 11), '#F0405A', '#A8203A', 3.5) + [fill(circle(x - 4, y - 4, 3), '#FFFFFF')]
    return s


def _tips(n, y, x0=-112, x1=112, drop=0.0, jitter=()):
    out = []
    for k in range(n):
        x = x0 + (x1 - x0) * (k + 0.5) / n
        yy = y + drop * (x / 112) * 14 + (jitter[k] if k < len(jitter) else 0)
        out.append((x, yy))
    return out


def ahoge():
    return Path().M(-6, -368).C(-12, -400, 10, -430, 34, -420).C(16, -414, 8, -398, 10, -368).Z()


def headband():
    p = Path().M(-150, -270).C(-140, -360, 140, -360, 150, -270)
    return [line(p, '#6B3A5A', 20), line(p, '#FF8FB8', 13), line(p.map(T(0, -3)), '#FFC4DA', 3)]


def front():
    items = [
        front_item(0, _tips(5, -250, jitter=(4, -2, 6, -2, 4)), point=0.25),
        front_item(1, _tips(1, -258), side_l=-58, flat=True, acc=bow(112, -322, 1.0, '#FF7AA8', 20)),
        front_item(2, _tips(5, -252, drop=1.2, jitter=(8, 2, -2, -4, -6)), side_l=-150),
        front_item(3, [(-70, -262), (-20, -300), (20, -300), (70, -262)], side_l=-66, y_notch=-318,
                   strands=[(-20, -60), (20, 60), (-90, -110), (90, 110)]),
        front_item(4, _tips(7, -246, jitter=(6, -6, 4, -8, 4, -6, 6)), side_l=-160, y_notch=-286, point=0.7,
                   acc=clip_star(-104, -300, 20)),
        front_item(5, _tips(6, -258, jitter=(0, 4, 0, 4, 0, 4)), side_l=-132, y_notch=-272, point=0.1,
                   acc=flower(110, -300, 26)),
        front_item(6, _tips(4, -282), side_l=None, y_notch=-306, temple_y=-276),
        front_item(7, [(-98, -244), (-40, -238), (40, -282), (96, -300)], side_l=-140, side_r=-170, y_notch=-300),
        front_item(8, _tips(5, -250, jitter=(4, -2, 6, -2, 4)), side_l=-130, extra=[ahoge()]),
        front_item(9, _tips(3, -300, x0=-80, x1=80), side_l=-142, y_notch=-320, acc=headband()),
        front_item(10, _tips(1, -252), side_l=-160, flat=True, acc=heart_clip(-106, -298, 16) + heart_clip(106, -298, 16)),
        front_item(11, [(-80, -254), (-36, -270), (36, -270), (80, -254)], side_l=-20, y_notch=-300,
                   acc=cherries(-112, -300)),
        front_item(12, _tips(6, -252, drop=-1.0, jitter=(-6, 0, 4, 8, 4, 10)), side_l=-120, side_r=-150, y_notch=-296,
                   acc=clip_star(108, -302, 16, '#8FD0FF') + clip_star(86, -330, 12, '#FFB3D9')),
        front_item(13, _tips(9, -250, jitter=(2, -4, 3, -4, 5, -4, 3, -4, 2)), side_l=-146, y_notch=-278),
    ]
    return items


# ---------- G: back hair ----------

def back_path(length, width=168, flare=0, waves=0, ends='round'):
    """Silhouette behind the head down to `length`; the bottom edge is hidden by the body."""
    p = Path().M(-HRX - 4, HCY)
    bx = -width - flare
    # Left side down.
    if waves:
        ys = [HCY + (length - HCY) * k / (waves * 2) for k in range(1, waves * 2 + 1)]
        prev = (-HRX - 4, HCY)
        for k, y in enumerate(ys):
            x = bx + (14 if k % 2 else -8)
            p.Q(prev[0] - 18, (prev[1] + y) / 2, x, y)
            prev = (x, y)
    else:
        p.C(-HRX - 12, HCY + 80, bx, length - 80, bx, length - 20)
    if ends == 'round':
        p.Q(bx + 4, length, bx + 40, length)
    elif ends == 'curl':
        p.Q(bx + 6, length + 10, bx + 46, length - 14)
    elif ends == 'flip':
        p.Q(bx - 6, length + 6, bx - 26, length - 12).Q(bx + 10, length + 16, bx + 46, length)
    else:  # blunt
        p.L(bx, length).L(bx + 50, length)
    # Across the bottom (behind the body), then mirror up the right side.
    left = p
    right = left.map(MIRROR)
    rsegs = right.segs[1:]
    seq = [right.segs[0][1]] + [s[-1] for s in rsegs]
    out = Path(left.segs)
    # Between the two sides the edge rises behind the shoulders, where the body hides it.
    if length > -20:
        inner = min(length, 40)
        out.Q(-70, length, -66, inner).L(66, inner).Q(70, length, seq[-1][0], seq[-1][1])
    out.L(seq[-1][0], seq[-1][1])
    for i in range(len(rsegs) - 1, -1, -1):
        s = rsegs[i]
        if s[0] == 'C':
            out.C(s[2][0], s[2][1], s[1][0], s[1][1], seq[i][0], seq[i][1])
        else:
            out.L(seq[i][0], seq[i][1])
    out.extend(dome_top(HRX + 4, -HRX - 4).map(S(1.03, 1.03, 0, HCY)))
    return out.Z()


def fluffy_path(n=20):
    """A curly cloud: a boxy-bottomed dome (bigger than the head) with a scalloped edge.

    One outline, so no curl shows an inner line; the curls inside are drawn as spirals.
    """
    cx, cy, rx, ry_top, ry_bot = 0, -216, 204, 182, 170
    pts = []
    for k in range(n):
        t = math.radians(90 + k * 360 / n)
        c, s_ = math.cos(t), math.sin(t)
        e = 1.0 if s_ < 0 else 0.62   # exponent < 1 squares the lower half off
        x = rx * math.copysign(abs(c) ** e, c)
        y = (ry_top if s_ < 0 else ry_bot) * math.copysign(abs(s_) ** e, s_)
        pts.append((cx + x, cy + y))
    p = Path().M(*pts[0])
    for k in range(n):
        x0, y0 = pts[k]
        x1, y1 = pts[(k + 1) % n]
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        dx, dy = y1 - y0, -(x1 - x0)     # outward normal of a clockwise-in-screen contour
        d = math.hypot(dx, dy) or 1
        bump = (0.46 + 0.12 * (k % 2)) * math.hypot(x1 - x0, y1 - y0)
        p.Q(mx + dx / d * bump, my + dy / d * bump, x1, y1)
    return p.Z()


def spiral(cx, cy, r, turn=1):
    pts = []
    for k in range(9):
        a = math.radians(200 + turn * k * 40)
        rr = r * (1 - 0.07 * k)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth(pts, closed=False)


def fluffy_curls():
    """Curl marks where the cloud shows beside the face and the front hair."""
    spots = [(-150, -326, 12), (-192, -236, 15), (-190, -166, 15), (-176, -96, 14), (-128, -60, 13)]
    left = [spiral(x, y, r) for x, y, r in spots]
    return left + [c.map(MIRROR) for c in left]


def back_item(i, path, acc=None, strands=(), extra=()):
    shapes = [fill(e, W0) for e in extra] + [fill(path, W0),
                                             Shape(ellipse(0, 60, 260, 250), fill=SHADE, clip=path)]
    lines = [line(e, W0, HLW) for e in extra] + [line(path, W0, HLW)]
    for s in strands:
        lines.append(line(s, W0, 3.5))
    ctx = face_context()
    return Item(code('G', i), shapes, L=lines, A=acc, context=ctx, context_over=True)


def side_strands(y0, y1, x=150):
    return [Path().M(-x + 10, y0).Q(-x - 6, (y0 + y1) / 2, -x + 14, y1),
            Path().M(x - 10, y0).Q(x + 6, (y0 + y1) / 2, x - 14, y1)]


def back():
    ribbons = bow(-150, 128, 0.7, '#8FB8FF') + bow(150, 128, 0.7, '#8FB8FF')
    return [
        back_item(0, back_path(-96, 166, ends='curl'), strands=side_strands(-190, -110)),
        back_item(1, back_path(-10, 168, ends='blunt'), strands=side_strands(-170, -30)),
        back_item(2, back_path(150, 170, ends='round'), strands=side_strands(-150, 120)),
        back_item(3, back_path(190, 176, waves=3, ends='curl'), strands=side_strands(-140, 160, 160)),
        back_item(4, fluffy_path(), strands=fluffy_curls()),
        back_item(5, back_path(110, 164, ends='blunt'), acc=ribbons, strands=side_strands(-150, 90)),
        back_item(6, back_path(-40, 170, ends='flip'), strands=side_strands(-180, -60)),
        back_item(7, back_path(320, 178, waves=4, ends='round'), strands=side_strands(-140, 280, 162),
                  acc=flower(-168, 40, 22, '#FFFFFF', '#FFD23F') + flower(170, 150, 18, '#FFB8D8')),
        back_item(8, back_path(-140, 162, ends='round')),
        back_item(9, back_path(40, 172, waves=2, ends='flip'), strands=side_strands(-160, 20)),
        back_item(10, back_path(230, 168, ends='blunt'), strands=side_strands(-160, 200)),
        back_item(11, back_path(70, 186, flare=14, waves=2, ends='curl'), acc=clip_star(-176, -10, 18, '#FFB347')),
    ]


# ---------- H: extra hair pieces ----------

def twin(left_shapes):
    return sym(left_shapes)


def ponytail_path(x0, y0, length, swing=40, w=70):
    c = [(x0, y0), (x0 - swing * 0.8, y0 + length * 0.3), (x0 - swing, y0 + length * 0.65), (x0 - swing * 0.5, y0 + length)]
    return strand(c, [w * 0.7, w, w * 0.85, w * 0.3])


def braid(x0, y0, n, step=30, w=38):
    return [ellipse(x0 - k * 3, y0 + k * step, w / 2, step * 0.7) for k in range(n)]


def drill(x0, y0, n=4, w=56):
    return [ellipse(x0, y0 + k * 30, w / 2 * (1 - k * 0.1), 22) for k in range(n)]


def tie(cx, cy, color='#FF7AA8', r=11):
    return blob(circle(cx, cy, r), color, dark(color, 0.4), 3.5) + [fill(circle(cx - r * 0.3, cy - r * 0.3, r * 0.3), '#FFFFFF')]


def extra_item(i, paths, acc=None, strands=()):
    shapes = [fill(p, W0) for p in paths] + [Shape(p.map(T(6, 8)), fill=SHADE, clip=p) for p in paths]
    lines = [line(p, W0, HLW) for p in paths] + [line(s, W0, 3.5) for s in strands]
    return Item(code('H', i), shapes, L=lines, A=acc, context=face_context(), context_over=True)


def extra():
    pig = ponytail_path(-150, -300, 300, 46)
    low = ponytail_path(-146, -220, 240, 30, 60)
    bun = circle(-96, -350, 44)
    top = circle(0, -394, 48)
    side = ponytail_path(150, -320, 330, -50, 78)
    br = braid(-142, -240, 8)
    dr = drill(-166, -250)
    puff = [circle(-172, -250, 44), circle(-190, -200, 38)]
    cat = smooth([(-134, -322), (-104, -404), (-90, -414), (-58, -342)], tension=0.5)
    return [
        extra_item(0, [pig, pig.map(MIRROR)], acc=twin(tie(-150, -296)),
                   strands=sym([Path().M(-158, -270).Q(-200, -150, -180, -40)])),
        extra_item(1, [bun, bun.map(MIRROR)], strands=sym([arc(-96, -350, 26, 160, 300)])),
        extra_item(2, [side], acc=bow(150, -318, 0.8, '#9AD0FF', -20),
                   strands=[Path().M(160, -280).Q(220, -160, 190, -30)]),
        extra_item(3, [top], acc=bow(0, -438, 0.8, '#FF7AA8'), strands=[arc(0, -394, 28, 170, 320)]),
        extra_item(4, br + [b.map(MIRROR) for b in br], acc=twin(bow(-164, -6, 0.55, '#FFC94D'))),
        extra_item(5, dr + [d.map(MIRROR) for d in dr], acc=twin(tie(-160, -276, '#B88CFF'))),
        extra_item(6, puff + [p.map(MIRROR) for p in puff], acc=twin(tie(-150, -274, '#7ED0A0', 10))),
        extra_item(7, [low, low.map(MIRROR)], acc=twin(tie(-146, -220, '#FF9E5E', 10)),
                   strands=sym([Path().M(-150, -200).Q(-186, -110, -170, -10)])),
        extra_item(8, [cat, cat.map(MIRROR)]),
        extra_item(9, [ahoge().map(S(1.3, 1.3, 0, -368)).map(T(0, -6))]),
    ]
