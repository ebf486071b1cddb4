# SPDX-License-Identifier: MIT
"""Clothes: tops (I), pants (J), skirts and more pants (K), socks (M), shoes (N)."""
from catalog import *  # noqa: F401,F403

PINK, LAV, MINT, SKY, LEMON, PEACH = '#FF9EC4', '#C3A6F5', '#9EE6C4', '#9CD3FF', '#FFE27A', '#FFB98A'
CORAL, WHITE, DENIM, RED, NAVY, CREAM = '#FF8A8A', '#FFFFFF', '#7FA6DE', '#F25C6E', '#5A6AB0', '#FFF4DC'


def body_context():
    return tinted(body(True), TINT['skin'])


def dots(clip, color, step=26, r=5, x0=-140, x1=140, y0=-80, y1=420):
    s = []
    row = 0
    y = y0
    while y < y1:
        x = x0 + (step / 2 if row % 2 else 0)
        while x < x1:
            s.append(Shape(circle(x, y, r), fill=color, clip=clip))
            x += step
        y += step * 0.8
        row += 1
    return s


def stripes(clip, color, step=24, w=10, y0=-80, y1=420, x0=-160, x1=160):
    s = []
    y = y0
    while y < y1:
        s.append(Shape(rrect(x0, y, x1 - x0, w, 0), fill=color, clip=clip))
        y += step
    return s


def dressed(path, color, pattern=None):
    """A garment piece: its fill, an optional pattern clipped to it, and its outline."""
    s = [fill(path, color)]
    if pattern:
        s += pattern(path)
    s.append(line(path, dark(color), LW))
    return s


# ---------- I: tops ----------

def top_path(hem=112, flare=0, neck='round'):
    """A top from the shoulders to the hem; flare widens the hem below the hands."""
    l = [(-30, -66), (-52, -66), (-72, -50), (-74, -22), (-69, 30)]
    if flare:
        l += [(-78, 96), (-78 - flare, hem)]
    else:
        l += [(-75, 90), (-76, hem)]
    pts = l + [(-p[0], p[1]) for p in reversed(l)]
    p = Path().M(*pts[0])
    for q in pts[1:len(l)]:
        p.L(*q)
    # Soft hem curve across the bottom.
    p.Q(0, hem + 10, pts[len(l)][0], pts[len(l)][1])
    for q in pts[len(l) + 1:]:
        p.L(*q)
    if neck == 'v':
        p.L(0, -30)
    elif neck == 'high':
        p.Q(0, -52, -30, -66)
    else:
        p.Q(0, -38, -30, -66)
    return p.Z()


def sleeve(kind, color):
    if kind == 'none':
        return []
    if kind == 'puff':
        e = ellipse(-74, -42, 28, 24).map(R(20, -74, -42))
    elif kind == 'cap':
        e = Path().M(-52, -66).Q(-92, -66, -96, -18).Q(-80, -24, -68, -20).Z()
    else:  # short tee sleeve
        e = poly([(-50, -66), (-86, -52), (-102, -6), (-76, 4), (-70, -20)])
    s = dressed(e, color)
    if kind == 'puff':
        s.append(line(Path().M(-90, -26).Q(-76, -18, -60, -24), dark(color), 3))
    return sym(s) if kind != 'none' else []


def collar(color, kind):
    if kind == 'peter':
        c = Path().M(0, -40).Q(-10, -66, -34, -66).Q(-46, -44, -24, -30).Q(-8, -28, 0, -40).Z()
        return sym(dressed(c, color))
    if kind == 'sailor':
        c = poly([(0, -22), (-34, -66), (-70, -52), (-56, -18)])
        return sym(dressed(c, color)) + [fill(heart(0, -26, 10), RED), line(heart(0, -26, 10), dark(RED), 3)]
    return []


def motif(kind, color):
    if kind == 'heart':
        h = heart(0, 26, 20)
        return [fill(h, color), line(h, dark(color), 3.5)]
    if kind == 'star':
        s = star(0, 24, 24, 0.5, round_=0.3)
        return [fill(s, color), line(s, dark(color), 3.5)]
    if kind == 'buttons':
        return [fill(circle(0, y, 5), color) for y in (-10, 20, 50, 80)]
    if kind == 'bow':
        b = Path().M(0, 40).Q(-20, 22, -24, 40).Q(-20, 58, 0, 40).Q(20, 22, 24, 40).Q(20, 58, 0, 40).Z()
        return [fill(b, color), line(b, dark(color), 3)]
    if kind == 'belt':
        return [fill(rrect(-72, 36, 144, 16, 6), color), line(rrect(-72, 36, 144, 16, 6), dark(color), 3)]
    if kind == 'cat':
        f = circle(0, 34, 22)
        ears = [poly([(-18, 22), (-20, 2), (-4, 14)]), poly([(18, 22), (20, 2), (4, 14)])]
        s = []
        for e in ears + [f]:
            s += [fill(e, color), line(e, dark(color), 3)]
        s += [fill(circle(-8, 32, 3), '#3A2430'), fill(circle(8, 32, 3), '#3A2430'),
              line(Path().M(-5, 42).Q(0, 46, 5, 42), '#3A2430', 2.5)]
        return s
    if kind == 'rainbow':
        s = []
        for i, c in enumerate(['#FF6B6B', '#FFB347', '#FFE066', '#7ED957', '#6BB8FF']):
            s.append(line(arc(0, 60, 40 - i * 7, 190, 350), c, 7))
        return s
    return []


def top(color, hem=112, flare=0, neck='round', sl='puff', sleeve_color=None, pattern=None,
        col=None, col_color=WHITE, mot=None, mot_color=WHITE, ruffle=False):
    body_p = top_path(hem, flare, neck)
    s = []
    s += dressed(body_p, color, pattern)
    if ruffle:
        y = hem
        for k in range(-4, 5):
            x = k * (76 + flare) / 4.5
            s.append(Shape(circle(x, y + 2, 12), fill=light(color, 0.4), stroke=dark(color), sw=3))
    s += sleeve(sl, sleeve_color or color)
    s += collar(col_color, col)
    s += motif(mot, mot_color)
    return s


def tops():
    specs = [
        dict(color=PINK, hem=168, flare=26, col='peter', mot='buttons', mot_color=WHITE),   # default dress-like top
        dict(color=SKY, sl='short', mot='star', mot_color=LEMON),
        dict(color=LEMON, sl='puff', pattern=lambda p: stripes(p, WHITE)),
        dict(color=LAV, hem=150, flare=16, sl='puff', col='peter', mot='bow', mot_color=PINK),
        dict(color=WHITE, sl='short', col='sailor', col_color=NAVY),
        dict(color=MINT, sl='cap', pattern=lambda p: dots(p, WHITE)),
        dict(color=CORAL, sl='short', mot='heart', mot_color=WHITE),
        dict(color=PEACH, hem=160, flare=30, sl='puff', ruffle=True),
        dict(color=NAVY, sl='short', mot='rainbow'),
        dict(color='#FFD1E3', sl='none', neck='v', pattern=lambda p: dots(p, '#FF8FB8', 30, 6)),
        dict(color=RED, hem=164, flare=24, sl='puff', col='peter', pattern=lambda p: dots(p, WHITE, 28, 4)),
        dict(color='#B7E07A', sl='short', mot='cat', mot_color=WHITE),
        dict(color=CREAM, sl='puff', neck='high', mot='belt', mot_color='#C88A5A'),
        dict(color='#8FD8E8', hem=170, flare=34, sl='cap', pattern=lambda p: stripes(p, WHITE, 30, 8)),
        dict(color='#E3C8FF', sl='puff', mot='star', mot_color='#FFF3A0', pattern=lambda p: dots(p, WHITE, 34, 3)),
        dict(color='#FFB0B0', hem=120, sl='short', neck='v', mot='buttons', mot_color=WHITE,
             pattern=lambda p: stripes(p, '#FFE0E0', 20, 8)),
        dict(color='#FFFFFF', hem=156, flare=22, sl='puff', col='peter', col_color=SKY, mot='bow', mot_color=SKY),
        dict(color='#6FCF97', sl='short', pattern=lambda p: stripes(p, '#FFFFFF', 34, 12)),
    ]
    return [Item(code('I', i), top(**sp), context=body_context()) for i, sp in enumerate(specs)]


# ---------- J / K: pants and skirts ----------

def leg_outer(y):
    return -71 + (y - 108) / 142 * 4 if y < 250 else -67 + (y - 250) / 124 * 13


def leg_inner(y):
    return -3 - (y - 116) / 134 * 9 if y < 250 else -12 - (y - 250) / 124 * 10


def pants_path(hem, top=44, loose=8, cuff=0):
    lo, li = leg_outer(hem) - loose, leg_inner(hem) + loose * 0.4
    left = [(-66, top), (-76, 128), (lo, hem), (li, hem), (min(-4, li + 4), 152)]
    pts = left + [(-x, y) for x, y in reversed(left)]
    p = poly(pts)
    return p


def pants_item(color, hem=360, loose=8, pattern=None, cuff=None, band=None, bow_color=None, pockets=False):
    p = pants_path(hem, loose=loose)
    s = dressed(p, color, pattern)
    s.append(line(Path().M(0, 60).L(0, 146), dark(color), 3))
    if cuff:
        for sx in (-1, 1):
            lo, li = leg_outer(hem) - loose, leg_inner(hem) + loose * 0.4
            c = poly([(lo - 3, hem - 20), (li + 2, hem - 20), (li + 2, hem + 2), (lo - 3, hem + 2)]).map(S(sx, 1))
            s += dressed(c, cuff)
    if band:
        b = rrect(-68, 40, 136, 18, 8)
        s += dressed(b, band)
    if bow_color:
        s += motif('bow', bow_color)
    if pockets:
        s += sym([line(Path().M(-62, 70).Q(-50, 84, -34, 72), dark(color), 3)])
    return s


def pants_list():
    specs = [
        dict(color=LAV, hem=250, loose=6, band=LAV),                               # default: soft knee leggings
        dict(color=DENIM, hem=362, loose=10, cuff='#9FC0EE', pockets=True),
        dict(color=PINK, hem=196, loose=14, band='#FFC4DA'),
        dict(color=MINT, hem=300, loose=8, pattern=lambda p: dots(p, WHITE, 24, 4)),
        dict(color=WHITE, hem=360, loose=4, pattern=lambda p: stripes(p, CORAL, 26, 10)),
        dict(color=SKY, hem=210, loose=16, cuff=WHITE),
        dict(color='#FFCF70', hem=340, loose=14, band='#FFE6A8', pockets=True),
        dict(color=NAVY, hem=362, loose=6, pattern=lambda p: dots(p, LEMON, 30, 3)),
        dict(color='#FF9E8A', hem=180, loose=18, bow_color=WHITE),
        dict(color='#C8A0E8', hem=362, loose=20, cuff='#E6D4F5', band='#E6D4F5'),
        dict(color='#8ED1B0', hem=230, loose=10, pattern=lambda p: stripes(p, WHITE, 30, 8)),
    ]
    return [Item(code('J', i), pants_item(**sp), context=body_context()) for i, sp in enumerate(specs)]


def pants():
    return pants_list()


def skirt_path(hem, width, kind):
    if kind == 'tulip':
        return smooth([(-64, 42), (-width, hem - 40), (-width * 0.5, hem), (0, hem - 16), (width * 0.5, hem),
                       (width, hem - 40), (64, 42)], tension=0.7)
    p = Path().M(-64, 42).L(-width, hem)
    if kind == 'scallop':
        n = 6
        for k in range(n):
            x0 = -width + 2 * width * k / n
            x1 = -width + 2 * width * (k + 1) / n
            p.Q((x0 + x1) / 2, hem + 22, x1, hem)
    elif kind == 'zig':
        n = 8
        for k in range(n):
            x0 = -width + 2 * width * (k + 0.5) / n
            p.L(x0, hem + 14).L(-width + 2 * width * (k + 1) / n, hem)
    else:
        p.Q(0, hem + 18, width, hem)
    p.L(64, 42).Q(0, 36, -64, 42)
    return p.Z()


def skirt(color, hem=190, width=110, kind='plain', pattern=None, layers=None, band=None, pleats=0, bow_color=None):
    s = []
    if layers:  # a tutu: a lighter layer peeking under the skirt
        s += dressed(skirt_path(hem + 16, width + 14, 'scallop'), layers)
    p = skirt_path(hem, width, kind)
    s += dressed(p, color, pattern)
    for k in range(1, pleats):
        x = -width + 2 * width * k / pleats
        s.append(line(Path().M(x * 0.55, 60).L(x, hem), dark(color), 3))
    if band:
        s += dressed(rrect(-68, 34, 136, 20, 9), band)
    if bow_color:
        s += mapped(motif('bow', bow_color), T(40, 4))
    return s


def skirts():
    # Every hem reaches y >= 206, well below the long default top (hem 168 to 178).
    specs = [
        dict(color=PINK, hem=212, width=110, kind='scallop', band='#FFC4DA'),
        dict(color=SKY, hem=210, width=114, pleats=7, band='#CDE8FF'),
        dict(color=LAV, hem=220, width=128, layers='#F1E6FF', kind='scallop', bow_color=PINK),
        dict(color=DENIM, hem=208, width=100, band='#9FC0EE'),
        dict(color=LEMON, hem=230, width=122, pattern=lambda p: dots(p, WHITE, 26, 5)),
        dict(color=RED, hem=212, width=112, pattern=lambda p: dots(p, WHITE, 30, 6), band=RED),
        dict(color=MINT, hem=214, width=120, kind='zig', band=WHITE),
        dict(color='#FFB6C8', hem=214, width=130, layers=WHITE, kind='plain', bow_color=WHITE),
        dict(color=NAVY, hem=208, width=108, pleats=8, pattern=lambda p: stripes(p, '#8090D0', 40, 4)),
        dict(color=PEACH, hem=230, width=106, kind='tulip', band='#FFD8B8'),
        dict(color='#E8D0FF', hem=270, width=124, pattern=lambda p: stripes(p, WHITE, 36, 10), band=LAV),
    ]
    return [Item(code('K', i), skirt(**sp), context=body_context()) for i, sp in enumerate(specs)]


# ---------- M: socks ----------

def sock_path(top, sx=-1):
    pts = [(leg_outer(top) - 3, top), (leg_outer(370) - 3, 370), (-66, 392), (-50, 410), (-22, 410),
           (-14, 392), (leg_inner(370) + 3, 370), (leg_inner(top) + 3, top)]
    return smooth(pts, tension=0.5).map(S(sx, 1))


def socks_item(color, top=320, stripe=None, frill=None, dot=None, cuffc=None):
    s = []
    for sx in (-1, 1):
        p = sock_path(top, sx)
        pat = None
        if stripe:
            pat = lambda q: stripes(q, stripe, 22, 9, top + 6, 410)
        elif dot:
            pat = lambda q: dots(q, dot, 18, 3.5, -140, 140, top + 8, 410)
        s += dressed(p, color, pat)
        if cuffc:
            c = rrect(-66, top - 4, 52, 16, 7).map(S(sx, 1))
            s += dressed(c, cuffc)
        if frill:
            for k in range(5):
                x = sx * (-62 + k * 11)
                s += [Shape(circle(x, top - 2, 7), fill=frill, stroke=dark(frill), sw=2.5)]
    return s


def socks():
    specs = [
        dict(color=WHITE, top=336, frill=WHITE),
        dict(color=WHITE, top=250, stripe=PINK),
        dict(color=SKY, top=300, cuffc=WHITE),
        dict(color=PINK, top=252, dot=WHITE, cuffc=WHITE),
        dict(color=LEMON, top=340, cuffc='#FFC94D'),
        dict(color=LAV, top=230, stripe=WHITE, cuffc=LAV),
        dict(color=WHITE, top=300, frill='#FFD6E6'),
        dict(color=NAVY, top=246, cuffc='#8090D0'),
        dict(color=MINT, top=320, dot='#FFFFFF'),
        dict(color=CORAL, top=270, stripe=LEMON),
    ]
    return [Item(code('M', i), socks_item(**sp), context=body_context()) for i, sp in enumerate(specs)]


# ---------- N: shoes ----------

def shoe_left(kind, color, accent):
    s = []
    sole = '#FFFFFF' if kind in ('sneaker', 'hightop') else dark(color, 0.25)
    if kind in ('boot', 'rain', 'hightop'):
        top = {'boot': 270, 'rain': 296, 'hightop': 340}[kind]
        shaft = smooth([(leg_outer(top) - 6, top), (leg_outer(372) - 8, 372), (-70, 398), (-64, 414),
                        (-18, 414), (-10, 396), (leg_inner(372) + 6, 366), (leg_inner(top) + 6, top)], tension=0.45)
        s += dressed(shaft, color)
        if kind == 'rain':
            s += dressed(rrect(leg_outer(top) - 8, top - 6, leg_inner(top) - leg_outer(top) + 16, 18, 8), accent)
        elif kind == 'boot':
            s += dressed(rrect(leg_outer(top) - 10, top - 8, leg_inner(top) - leg_outer(top) + 20, 24, 11), accent)
        else:
            for y in (354, 372, 390):
                s.append(line(Path().M(-50, y).L(-26, y + 4), accent, 3.5))
        s += dressed(rrect(-72, 406, 62, 12, 6), sole)
        return s
    body_p = smooth([(-68, 394), (-60, 376), (-40, 372), (-18, 378), (-10, 396), (-18, 414), (-62, 414)], tension=0.6)
    s += dressed(body_p, color)
    if kind == 'mary':
        s.append(line(Path().M(-62, 384).Q(-40, 376, -18, 386), dark(color), 5))
        s += [fill(circle(-22, 386, 4), accent)]
    elif kind == 'sneaker':
        s += dressed(rrect(-70, 404, 62, 12, 6), sole)
        for x in (-46, -36):
            s.append(line(Path().M(x - 4, 380).L(x + 4, 388), accent, 3))
    elif kind == 'flat':
        s += [fill(heart(-40, 386, 8), accent)]
    elif kind == 'bunny':
        for x in (-52, -30):
            e = ellipse(x, 360, 7, 18).map(R(-10 if x < -40 else 10, x, 372))
            s = dressed(e, color) + [fill(ellipse(x, 362, 3.5, 11), '#FFC4DA')] + s
        s += [fill(circle(-46, 392, 3), '#3A2430'), fill(circle(-34, 392, 3), '#3A2430'), fill(circle(-40, 400, 3), '#FF8FB8')]
    elif kind == 'sandal':
        s = dressed(rrect(-70, 402, 62, 14, 7), color) + [line(Path().M(-62, 396).Q(-40, 374, -18, 396), accent, 7),
                                                         fill(flower_dot(-40, 384), accent)]
    elif kind == 'ballet':
        s.append(line(Path().M(-52, 378).L(-60, 340), accent, 4))
        s.append(line(Path().M(-28, 378).L(-20, 340), accent, 4))
        s.append(line(Path().M(-60, 350).Q(-40, 358, -20, 350), accent, 4))
    elif kind == 'star':
        s += dressed(rrect(-70, 404, 62, 12, 6), WHITE)
        st = star(-40, 388, 10, 0.5)
        s += [fill(st, accent), line(st, dark(accent), 2.5)]
    return s


def flower_dot(cx, cy):
    return circle(cx, cy, 6)


def shoes():
    specs = [('mary', '#E8587A', LEMON), ('sneaker', SKY, WHITE), ('boot', '#B07A52', CREAM), ('flat', PINK, WHITE),
             ('rain', LEMON, '#FFB347'), ('bunny', WHITE, PINK), ('sandal', '#C88A5A', PINK), ('ballet', '#FFC4DA', '#FF8FB8'),
             ('hightop', RED, WHITE), ('star', LAV, LEMON), ('mary', NAVY, WHITE), ('boot', WHITE, '#FFD6E6')]
    out = []
    for i, (k, c, a) in enumerate(specs):
        left = shoe_left(k, c, a)
        out.append(Item(code('N', i), left + mapped(left, MIRROR), context=body_context()))
    return out
