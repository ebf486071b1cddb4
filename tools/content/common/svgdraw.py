# SPDX-License-Identifier: MIT
"""Tiny vector drawing kit for the content generators (stdlib only).

Paths keep absolute points, so transforms and bounding boxes are exact enough for cropping
without an SVG renderer. Coordinates are SVG-style: y points down.
"""
import math
import os


def _cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return (u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
            u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1])


class Path:
    """A path of absolute segments: ('M', p), ('L', p), ('C', c1, c2, p), ('Z',)."""

    def __init__(self, segs=None):
        self.segs = list(segs or [])

    def M(self, x, y):
        self.segs.append(('M', (x, y)))
        return self

    def L(self, x, y):
        self.segs.append(('L', (x, y)))
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.segs.append(('C', (x1, y1), (x2, y2), (x, y)))
        return self

    def Q(self, cx, cy, x, y):
        p0 = self.last()
        c1 = (p0[0] + 2 / 3 * (cx - p0[0]), p0[1] + 2 / 3 * (cy - p0[1]))
        c2 = (x + 2 / 3 * (cx - x), y + 2 / 3 * (cy - y))
        return self.C(c1[0], c1[1], c2[0], c2[1], x, y)

    def Z(self):
        self.segs.append(('Z',))
        return self

    def last(self):
        for s in reversed(self.segs):
            if s[0] != 'Z':
                return s[-1]
        return (0, 0)

    def extend(self, other):
        self.segs.extend(other.segs)
        return self

    def reversed(self):
        """The same open curve run backwards (M/L/C segments)."""
        segs = [sg for sg in self.segs if sg[0] != 'Z']
        pts = [segs[0][1]] + [sg[-1] for sg in segs[1:]]
        out = Path().M(*pts[-1])
        for i in range(len(segs) - 1, 0, -1):
            sg = segs[i]
            if sg[0] == 'C':
                out.C(sg[2][0], sg[2][1], sg[1][0], sg[1][1], pts[i - 1][0], pts[i - 1][1])
            else:
                out.L(*pts[i - 1])
        return out

    def map(self, fn):
        return Path([(s[0],) + tuple(fn(p) for p in s[1:]) for s in self.segs])

    def points(self):
        """Sample points along the path (for bounding boxes)."""
        out, cur = [], (0, 0)
        for s in self.segs:
            if s[0] in 'ML':
                cur = s[1]
                out.append(cur)
            elif s[0] == 'C':
                for i in range(1, 13):
                    out.append(_cubic(cur, s[1], s[2], s[3], i / 12))
                cur = s[3]
        return out

    def d(self):
        parts = []
        for s in self.segs:
            if s[0] == 'Z':
                parts.append('Z')
            else:
                parts.append(s[0] + ' '.join('%.1f %.1f' % p for p in s[1:]))
        return ''.join(parts)


# ---- transforms (return functions usable with Path.map / Shape.map) ----

def T(dx, dy):
    return lambda p: (p[0] + dx, p[1] + dy)


def S(sx, sy=None, cx=0, cy=0):
    sy = sx if sy is None else sy
    return lambda p: (cx + (p[0] - cx) * sx, cy + (p[1] - cy) * sy)


def R(deg, cx=0, cy=0):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return lambda p: (cx + (p[0] - cx) * ca - (p[1] - cy) * sa, cy + (p[0] - cx) * sa + (p[1] - cy) * ca)


MIRROR = lambda p: (-p[0], p[1])


def chain(*fns):
    def f(p):
        for fn in fns:
            p = fn(p)
        return p
    return f


# ---- primitive paths ----

K = 0.5523


def ellipse(cx, cy, rx, ry):
    return (Path().M(cx + rx, cy)
            .C(cx + rx, cy + K * ry, cx + K * rx, cy + ry, cx, cy + ry)
            .C(cx - K * rx, cy + ry, cx - rx, cy + K * ry, cx - rx, cy)
            .C(cx - rx, cy - K * ry, cx - K * rx, cy - ry, cx, cy - ry)
            .C(cx + K * rx, cy - ry, cx + rx, cy - K * ry, cx + rx, cy).Z())


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    k = r * (1 - K)
    return (Path().M(x + r, y).L(x + w - r, y).C(x + w - k, y, x + w, y + k, x + w, y + r)
            .L(x + w, y + h - r).C(x + w, y + h - k, x + w - k, y + h, x + w - r, y + h)
            .L(x + r, y + h).C(x + k, y + h, x, y + h - k, x, y + h - r)
            .L(x, y + r).C(x, y + k, x + k, y, x + r, y).Z())


def poly(pts, closed=True):
    p = Path().M(*pts[0])
    for q in pts[1:]:
        p.L(*q)
    return p.Z() if closed else p


def smooth(pts, closed=True, tension=1.0):
    """Catmull-Rom curve through the points, as cubic segments."""
    n = len(pts)
    p = Path().M(*pts[0])
    last = n if closed else n - 1
    for i in range(last):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[-1]
        t = tension / 6
        p.C(p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t,
            p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t, p2[0], p2[1])
    return p.Z() if closed else p


def star(cx, cy, r, ratio=0.5, n=5, rot=-90, round_=0.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = r if i % 2 == 0 else r * ratio
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return smooth(pts, tension=round_) if round_ else poly(pts)


def heart(cx, cy, s):
    """Heart of width about 2s, centred on (cx, cy)."""
    return (Path().M(cx, cy + 0.95 * s)
            .C(cx - 0.2 * s, cy + 0.7 * s, cx - 1.05 * s, cy + 0.2 * s, cx - 1.0 * s, cy - 0.35 * s)
            .C(cx - 0.95 * s, cy - 0.95 * s, cx - 0.2 * s, cy - 1.0 * s, cx, cy - 0.5 * s)
            .C(cx + 0.2 * s, cy - 1.0 * s, cx + 0.95 * s, cy - 0.95 * s, cx + 1.0 * s, cy - 0.35 * s)
            .C(cx + 1.05 * s, cy + 0.2 * s, cx + 0.2 * s, cy + 0.7 * s, cx, cy + 0.95 * s).Z())


def arc(cx, cy, r, a0, a1, steps=None):
    """Open circular arc from angle a0 to a1 (degrees, y down)."""
    steps = steps or max(2, int(abs(a1 - a0) / 30) + 1)
    p = None
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        q = (cx + r * math.cos(a), cy + r * math.sin(a))
        p = Path().M(*q) if p is None else p.L(*q)
    pts = [s[1] for s in p.segs]
    return smooth(pts, closed=False)


# ---- colours ----

def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02X%02X%02X' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, f):
    ca, cb = rgb(a), rgb(b)
    return hexc(tuple(ca[i] + (cb[i] - ca[i]) * f for i in range(3)))


def dark(c, f=0.45):
    """Outline colour of a fill: the fill darkened towards a warm plum."""
    return mix(c, '#3A2233', f)


def light(c, f=0.45):
    return mix(c, '#FFFFFF', f)


def multiply(c, tint):
    a, b = rgb(c), rgb(tint)
    return hexc(tuple(a[i] * b[i] / 255 for i in range(3)))


# ---- shapes ----

class Shape:
    def __init__(self, path, fill=None, stroke=None, sw=4, opacity=None, clip=None, dash=None):
        self.path, self.fill, self.stroke, self.sw = path, fill, stroke, sw
        self.opacity, self.clip, self.dash = opacity, clip, dash

    def copy(self, **kw):
        s = Shape(self.path, self.fill, self.stroke, self.sw, self.opacity, self.clip, self.dash)
        for k, v in kw.items():
            setattr(s, k, v)
        return s

    def map(self, fn):
        return self.copy(path=self.path.map(fn), clip=self.clip.map(fn) if self.clip else None)

    def bbox(self):
        pts = self.path.points()
        if self.clip is not None:
            cb = bbox_pts(self.clip.points())
            pts = [(min(max(x, cb[0]), cb[2]), min(max(y, cb[1]), cb[3])) for x, y in pts]
        b = bbox_pts(pts)
        h = self.sw / 2 if self.stroke else 0
        return (b[0] - h, b[1] - h, b[2] + h, b[3] + h)

    def recolor(self, fn):
        return self.copy(fill=fn(self.fill) if self.fill else None,
                         stroke=fn(self.stroke) if self.stroke else None)


class Group:
    """Shapes drawn inside one clip path (only for writing; not measured)."""

    def __init__(self, shapes, clip):
        self.shapes, self.clip = shapes, clip


def bbox_pts(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs), max(ys))


def bbox(shapes):
    bs = [s.bbox() for s in shapes]
    return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))


def fill(path, color, opacity=None):
    return Shape(path, fill=color, opacity=opacity)


def line(path, color, sw=4, opacity=None):
    return Shape(path, stroke=color, sw=sw, opacity=opacity)


def outlined(paths, color, stroke, sw=4):
    """Fills merged under one outline: wide strokes first, then the fills over them."""
    if isinstance(paths, Path):
        paths = [paths]
    return ([Shape(p, fill=stroke, stroke=stroke, sw=2 * sw) for p in paths] +
            [Shape(p, fill=color) for p in paths])


def blob(path, color, line_color=None, sw=4):
    """One filled shape with its own outline."""
    return [Shape(path, fill=color, stroke=line_color or dark(color), sw=sw)]


def mapped(shapes, fn):
    return [s.map(fn) for s in shapes]


def sym(shapes):
    """The shapes and their mirror image about x = 0."""
    return list(shapes) + mapped(shapes, MIRROR)


def clipped(shapes, clip):
    return [s.copy(clip=clip) for s in shapes]


def tinted(shapes, tint):
    return [s.recolor(lambda c: multiply(c, tint)) for s in shapes]


# ---- writing ----

def body_xml(shapes, idp='c'):
    """SVG elements for the shapes; clip paths get ids prefixed by idp."""
    out, defs, clips = [], [], {}

    def clip_id(path):
        key = path.d()
        if key not in clips:
            clips[key] = '%s%d' % (idp, len(clips))
            defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (clips[key], key))
        return clips[key]

    for s in shapes:
        if isinstance(s, Group):
            inner = body_xml(s.shapes, idp + 'g%d_' % len(out))
            out.append('<g clip-path="url(#%s)">%s</g>' % (clip_id(s.clip), inner))
            continue
        a = ['d="%s"' % s.path.d()]
        a.append('fill="%s"' % (s.fill or 'none'))
        if s.stroke:
            a.append('stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"'
                     % (s.stroke, s.sw))
            if s.dash:
                a.append('stroke-dasharray="%s"' % s.dash)
        if s.opacity is not None:
            a.append('opacity="%g"' % s.opacity)
        if s.clip is not None:
            a.append('clip-path="url(#%s)"' % clip_id(s.clip))
        out.append('<path %s/>' % ' '.join(a))
    head = ('<defs>%s</defs>\n' % ''.join(defs)) if defs else ''
    return head + '\n'.join(out)


def svg_text(shapes, canvas, idp='c'):
    x, y, w, h = canvas
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="%g %g %g %g">\n'
            '%s\n</svg>\n' % (w, h, x, y, w, h, body_xml(shapes, idp)))


def write_svg(path, shapes, canvas, idp='c'):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(svg_text(shapes, canvas, idp))


def canvas_around(b, margin=6):
    """An even-sized canvas whose centre is on whole units and that holds the box."""
    cx, cy = round((b[0] + b[2]) / 2), round((b[1] + b[3]) / 2)
    hw = math.ceil(max(cx - b[0], b[2] - cx)) + margin
    hh = math.ceil(max(cy - b[1], b[3] - cy)) + margin
    return (cx - hw, cy - hh, 2 * hw, 2 * hh), (cx, cy)
