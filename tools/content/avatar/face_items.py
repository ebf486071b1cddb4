# SPDX-License-Identifier: MIT
"""Face parts: eyebrows (A), eyes (B), mouths (C), faces (D), face adornments (E)."""
from catalog import *  # noqa: F401,F403

INK = '#3A2430'
BROW = '#7A4B3A'
LIP = '#9A3E50'
MOUTH_IN = '#C9506A'
TONGUE = '#FF93A6'


def face_context():
    return tinted(face_shapes('round'), TINT['skin'])


def face_eyes_context():
    """The face with the default eyes, for buttons of things placed around the eyes."""
    base, ln = eye('round')
    return face_context() + tinted(base, TINT['eye']) + ln


def glow(shapes, width=5, opacity=0.32):
    """A soft light rim under thin dark features, so brows and mouths stay visible on the
    darkest skins; on light skins it disappears into the face."""
    out = []
    for sh in shapes:
        if sh.stroke:
            out.append(sh.copy(fill=None, stroke='#FFF4EC', sw=sh.sw + 2 * width, opacity=opacity))
        elif sh.fill and not sh.clip:
            out.append(sh.copy(fill='#FFF4EC', stroke='#FFF4EC', sw=2 * width, opacity=opacity))
    return out + shapes


# ---------- A: eyebrows ----------

def brow(kind):
    x, y = -EYE_X, BROW_Y
    s = []
    if kind == 'arch':
        s = [line(Path().M(x - 20, y + 6).Q(x, y - 8, x + 20, y + 4), BROW, 7)]
    elif kind == 'thick':
        s = [line(Path().M(x - 14, y + 2).Q(x, y - 6, x + 14, y + 2), BROW, 11)]
    elif kind == 'straight':
        s = [line(Path().M(x - 20, y).Q(x, y - 4, x + 20, y + 1), BROW, 6)]
    elif kind == 'worried':
        s = [line(Path().M(x - 20, y + 4).Q(x + 2, y + 2, x + 20, y - 8), BROW, 7)]
    elif kind == 'brave':
        s = [line(Path().M(x - 20, y - 6).Q(x, y - 4, x + 20, y + 6), BROW, 8)]
    elif kind == 'dots':
        s = [fill(ellipse(x + 4, y, 12, 7), BROW)]
    elif kind == 'high':
        s = [line(Path().M(x - 22, y - 2).Q(x, y - 18, x + 20, y - 8), BROW, 5)]
    elif kind == 'wavy':
        s = [line(Path().M(x - 22, y + 4).Q(x - 11, y - 6, x, y).Q(x + 11, y + 6, x + 22, y - 4), BROW, 6)]
    elif kind == 'fluffy':
        s = blob(Path().M(x - 22, y + 6).Q(x, y - 16, x + 22, y + 4).Q(x, y - 2, x - 22, y + 6).Z(), BROW, BROW, 3)
    elif kind == 'short':
        s = [line(Path().M(x - 9, y + 1).Q(x + 1, y - 5, x + 11, y + 1), BROW, 8)]
    return glow(sym(s))


BROWS = ['arch', 'thick', 'straight', 'worried', 'brave', 'dots', 'high', 'wavy', 'fluffy', 'short']


def eyebrows():
    return [Item(code('A', i), brow(k), context=face_eyes_context()) for i, k in enumerate(BROWS)]


# ---------- B: eyes (base tinted by eye colour; line drawing in real colours) ----------

def iris_shapes(iris):
    """Iris drawn white with a grey top shade, so the tint reads darker at the top."""
    return [fill(iris, W0), Shape(ellipse(-EYE_X, EYE_Y - 22, 30, 22), fill=SHADE2, clip=iris),
            Shape(ellipse(-EYE_X, EYE_Y + 14, 12, 8), fill='#FFFFFF', clip=iris)]


def eye(kind):
    x, y = -EYE_X, EYE_Y
    rx, ry = 22, 28
    base, ln = [], []
    lash = Path().M(x - rx - 5, y - 6).C(x - rx, y - ry - 8, x + rx, y - ry - 8, x + rx + 4, y - 10)
    hl = [fill(circle(x - 8, y - 11, 7), '#FFFFFF'), fill(circle(x + 8, y + 9, 3.5), '#FFFFFF')]
    pupil = fill(ellipse(x, y + 2, 10, 13), '#2B1B22', 0.85)
    if kind in ('round', 'lashes', 'star', 'heart', 'cat', 'galaxy', 'ringed'):
        iris = ellipse(x, y, rx, ry)
        base = iris_shapes(iris)
        ln = [line(iris, INK, 3), line(lash, INK, 7)]
        if kind == 'star':
            pupil = fill(star(x, y + 2, 12, 0.5, round_=0.4), '#2B1B22', 0.9)
        elif kind == 'heart':
            pupil = fill(heart(x, y + 3, 11), '#2B1B22', 0.9)
        elif kind == 'cat':
            pupil = fill(ellipse(x, y + 1, 4.5, 16), '#2B1B22', 0.95)
        ln.append(pupil)
        ln += hl
        if kind == 'lashes':
            for a, b in ((-26, -26), (-28, -14)):
                ln.append(line(Path().M(x + a + 6, y + b + 2).L(x + a - 4, y + b - 4), INK, 4))
        if kind == 'galaxy':
            ln += [fill(circle(x - 6, y + 12, 2.2), '#FFFFFF'), fill(circle(x + 10, y - 4, 2), '#FFFFFF'),
                   fill(star(x + 4, y + 16, 5, 0.4), '#FFF7C2')]
        if kind == 'ringed':
            ln.insert(0, line(ellipse(x, y, rx + 5, ry + 4), '#FFFFFF', 7))
            ln.insert(1, line(ellipse(x, y, rx + 9, ry + 8), INK, 2.5))
    elif kind == 'tall':
        iris = ellipse(x, y, 19, 31)
        base = iris_shapes(iris)
        ln = [line(iris, INK, 3), line(Path().M(x - 24, y - 10).C(x - 18, y - 40, x + 18, y - 40, x + 23, y - 14), INK, 7),
              fill(ellipse(x, y + 3, 9, 15), '#2B1B22', 0.85),
              fill(ellipse(x - 6, y - 13, 6, 8), '#FFFFFF'), fill(circle(x + 7, y + 12, 3.5), '#FFFFFF'),
              fill(circle(x - 8, y + 16, 2), '#FFFFFF')]
    elif kind == 'button':
        iris = circle(x, y + 2, 17)
        base = iris_shapes(iris)
        ln = [line(iris, INK, 3), fill(circle(x, y + 3, 11), '#2B1B22', 0.9),
              fill(circle(x - 6, y - 5, 6), '#FFFFFF'), fill(circle(x + 6, y + 9, 2.5), '#FFFFFF')]
    elif kind == 'sleepy':
        iris = Path().M(x - rx, y - 4).C(x - rx, y + 34, x + rx, y + 34, x + rx, y - 4).Z()
        base = iris_shapes(iris)
        ln = [line(iris, INK, 3), line(Path().M(x - rx - 5, y - 4).L(x + rx + 4, y - 6), INK, 7),
              fill(ellipse(x, y + 8, 9, 10), '#2B1B22', 0.85), fill(circle(x - 8, y + 4, 5), '#FFFFFF')]
    elif kind == 'smile':
        # Happy eyes: round cheeks push the lower lid up, so the eye's bottom edge arches upwards
        # and the eye itself ends there (no line crosses it).
        iris = (Path().M(x - rx, y + 8).C(x - rx - 1, y - ry - 8, x + rx + 1, y - ry - 8, x + rx, y + 8)
                .Q(x, y - 8, x - rx, y + 8).Z())
        base = iris_shapes(iris)
        lid = Path().M(x - rx - 4, y + 13).Q(x - rx, y + 8, x - rx + 4, y + 5).Q(x, y - 8, x + rx - 4, y + 5) \
            .Q(x + rx, y + 8, x + rx + 4, y + 13)
        ln = [line(iris, INK, 3), line(lash, INK, 7), Shape(ellipse(x, y - 4, 10, 13), fill='#2B1B22', opacity=0.85, clip=iris),
              fill(circle(x - 8, y - 12, 7), '#FFFFFF'), fill(circle(x + 7, y - 1, 3), '#FFFFFF'),
              line(lid, INK, 4.5)]
    elif kind == 'wink':
        iris = ellipse(x, y, rx, ry)
        base = iris_shapes(iris)
        ln = [line(iris, INK, 3), line(lash, INK, 7), pupil] + hl
        closed = [line(Path().M(EYE_X - 24, y + 4).Q(EYE_X, y - 22, EYE_X + 24, y + 4), INK, 7),
                  line(Path().M(EYE_X + 22, y - 2).L(EYE_X + 31, y - 10), INK, 4)]
        return base, ln + closed
    return sym(base), sym(ln)


EYES = ['round', 'tall', 'lashes', 'star', 'button', 'heart', 'sleepy', 'wink', 'cat', 'galaxy', 'ringed', 'smile']


def eyes():
    out = []
    for i, k in enumerate(EYES):
        b, l = eye(k)
        out.append(Item(code('B', i), b, L=l, context=face_context()))
    return out


# ---------- C: mouths ----------

def mouth(kind):
    x, y = MOUTH
    if kind == 'smile':
        return [line(Path().M(x - 16, y - 4).Q(x, y + 12, x + 16, y - 4), LIP, 5)]
    if kind == 'open':
        m = Path().M(x - 18, y - 6).Q(x, y - 2, x + 18, y - 6).C(x + 16, y + 22, x - 16, y + 22, x - 18, y - 6).Z()
        return [fill(m, MOUTH_IN), Shape(ellipse(x, y + 14, 11, 7), fill=TONGUE, clip=m), line(m, LIP, 4)]
    if kind == 'cat':
        return [line(Path().M(x - 20, y - 6).Q(x - 10, y + 8, x, y - 3).Q(x + 10, y + 8, x + 20, y - 6), LIP, 5)]
    if kind == 'o':
        m = ellipse(x, y + 2, 8, 10)
        return [fill(m, MOUTH_IN), line(m, LIP, 4)]
    if kind == 'grin':
        m = Path().M(x - 24, y - 8).Q(x, y - 2, x + 24, y - 8).C(x + 20, y + 24, x - 20, y + 24, x - 24, y - 8).Z()
        return [fill(m, MOUTH_IN), Shape(rrect(x - 22, y - 12, 44, 12, 4), fill='#FFFFFF', clip=m),
                Shape(ellipse(x, y + 16, 12, 7), fill=TONGUE, clip=m), line(m, LIP, 4)]
    if kind == 'tongue':
        t = Path().M(x - 2, y + 2).C(x - 2, y + 22, x + 18, y + 22, x + 16, y + 1).Z()
        return [fill(t, TONGUE), line(t, LIP, 3.5), line(Path().M(x - 18, y - 2).Q(x, y + 8, x + 20, y - 2), LIP, 5)]
    if kind == 'tiny':
        return [line(Path().M(x - 8, y - 1).Q(x, y + 6, x + 8, y - 1), LIP, 4.5)]
    if kind == 'laugh':
        m = Path().M(x - 22, y - 10).L(x + 22, y - 10).C(x + 22, y + 28, x - 22, y + 28, x - 22, y - 10).Z()
        return [fill(m, MOUTH_IN), Shape(ellipse(x, y + 20, 15, 10), fill=TONGUE, clip=m), line(m, LIP, 4)]
    if kind == 'pout':
        return [line(Path().M(x - 4, y - 10).Q(x + 10, y - 7, x + 2, y).Q(x + 12, y + 6, x - 3, y + 9), LIP, 4.5)]
    if kind == 'wow':
        m = ellipse(x, y + 4, 12, 15)
        return [fill(m, MOUTH_IN), Shape(ellipse(x, y + 16, 8, 6), fill=TONGUE, clip=m), line(m, LIP, 4)]
    if kind == 'fang':
        return [fill(poly([(x + 4, y + 3), (x + 12, y + 2), (x + 8, y + 11)]), '#FFFFFF'),
                line(poly([(x + 4, y + 3), (x + 12, y + 2), (x + 8, y + 11)]), LIP, 2.5),
                line(Path().M(x - 18, y - 4).Q(x, y + 10, x + 18, y - 4), LIP, 5)]
    if kind == 'lips':
        l = heart(x, y + 2, 13).map(S(1.0, 0.6, x, y + 2))
        return [fill(l, '#E8587A'), line(l, LIP, 3), line(Path().M(x - 9, y + 1).Q(x, y + 4, x + 9, y + 1), LIP, 2.5)]
    raise ValueError(kind)


MOUTHS = ['smile', 'open', 'cat', 'o', 'grin', 'tongue', 'tiny', 'laugh', 'pout', 'wow', 'fang', 'lips']


def mouths():
    return [Item(code('C', i), glow(mouth(k), 4, 0.28), context=face_context()) for i, k in enumerate(MOUTHS)]


# ---------- D: faces (tinted by skin) ----------

FACES = [('round', 'round'), ('mochi', 'round'), ('oval', 'round'), ('heart', 'round'),
         ('round', 'elf'), ('mochi', 'elf')]


def faces():
    return [Item(code('D', i), face_shapes(f, e)) for i, (f, e) in enumerate(FACES)]


# ---------- E: face adornments ----------

def adorn(kind):
    cx, cy = -CHEEK_X, CHEEK_Y
    if kind == 'blush':
        return sym([fill(ellipse(cx, cy, 22, 13), '#FF8FA8', 0.55)])
    if kind == 'lines':
        s = [fill(ellipse(cx, cy, 22, 13), '#FF9FB4', 0.45)]
        for dx in (-10, 0, 10):
            s.append(line(Path().M(cx + dx + 4, cy - 7).L(cx + dx - 3, cy + 7), '#F0607E', 3))
        return sym(s)
    if kind == 'freckles':
        s = [fill(circle(cx + dx, cy + dy, 3), '#C07A58', 0.8) for dx, dy in ((-10, -4), (2, -7), (12, -2), (-3, 4), (8, 6))]
        return sym(s)
    if kind == 'star':
        s = star(cx - 2, cy, 17, 0.5, round_=0.3)
        return [fill(s, '#FFD23F'), line(s, '#D89A1C', 3), fill(circle(cx - 7, cy - 5, 3), '#FFF6C8')]
    if kind == 'heart':
        h = heart(cx, cy, 13)
        return [fill(h, '#FF6F9A'), line(h, '#C8406A', 3), fill(circle(cx - 5, cy - 5, 2.5), '#FFFFFF')]
    if kind == 'plaster':
        p = rrect(cx - 24, cy - 9, 48, 18, 9).map(R(-20, cx, cy))
        pad = rrect(cx - 8, cy - 7, 16, 14, 3).map(R(-20, cx, cy))
        s = [fill(p, '#F7CFA6'), line(p, '#C08F6A', 3), fill(pad, '#FBE3C9')]
        for d in (-4, 4):
            s.append(fill(circle(cx + d, cy + d * 0.3, 1.5).map(R(-20, cx, cy)), '#C08F6A'))
        return s
    if kind == 'whiskers':
        s = []
        for dy in (-8, 6):
            s.append(line(Path().M(cx - 8, cy + dy * 0.5).Q(cx - 26, cy + dy * 1.2, cx - 40, cy + dy * 2), '#6B4A4A', 3))
        return sym(s + [fill(ellipse(cx + 8, cy + 2, 14, 9), '#FF8FA8', 0.4)])
    if kind == 'rainbow':
        s = []
        for i, c in enumerate(['#FF6B6B', '#FFB347', '#FFE066', '#7ED957', '#6BB8FF']):
            s.append(line(arc(cx, cy + 12, 22 - i * 4.2, 200, 340), c, 4.2))
        return s
    if kind == 'sparkle':
        # Twinkles beside the outer corners of the eyes, where no fringe or side lock covers them.
        s = []
        for (dx, dy, r) in ((-100, -206, 14), (-106, -170, 8)):
            st = star(dx, dy, r, 0.3, 4)
            s += [fill(st, '#FFF3A0'), line(st, '#E3B73B', 2.5)]
        return sym(s)
    if kind == 'shine':
        return sym([fill(ellipse(cx, cy, 20, 12), '#FF8FA8', 0.5), fill(circle(cx - 6, cy - 3, 4), '#FFFFFF', 0.9)])
    raise ValueError(kind)


ADORNS = ['blush', 'lines', 'freckles', 'star', 'heart', 'plaster', 'whiskers', 'rainbow', 'sparkle', 'shine']


def adornments():
    return [Item(code('E', i), adorn(k), context=face_eyes_context()) for i, k in enumerate(ADORNS)]
