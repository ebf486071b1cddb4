# SPDX-License-Identifier: MIT
"""Whole pets drawn by us: chibi animals sitting up and facing the player, as the girl does.

Each is written as the vendored emoji drawings are (a 32-unit box, flat fills on paths, ellipses
and circles, no strokes), so emoji.py gives them the same outline, pastel and light as every
other placed thing. One body plan with parts per kind keeps the family look: a big round head
(the girl is a chibi too), a pear-shaped body with a light belly, front paws, feet and a tail.
"""

import math

import svgkit


class Drawing:
    """Parts back to front, and the box their paint covers."""

    def __init__(self):
        self.parts = []
        self.box = [1e9, 1e9, -1e9, -1e9]

    def _grow(self, pts):
        for x, y in pts:
            self.box = [min(self.box[0], x), min(self.box[1], y), max(self.box[2], x), max(self.box[3], y)]

    def ellipse(self, cx, cy, rx, ry, color, rot=0.0):
        n = svgkit.num
        t = f' transform="rotate({n(rot)} {n(cx)} {n(cy)})"' if rot else ""
        self.parts.append(f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}"{t} fill="{color}"/>')
        a = math.radians(rot)
        self._grow([(cx + rx * math.cos(u) * math.cos(a) - ry * math.sin(u) * math.sin(a),
                     cy + rx * math.cos(u) * math.sin(a) + ry * math.sin(u) * math.cos(a))
                    for u in (i * math.pi / 18 for i in range(36))])

    def circle(self, cx, cy, r, color):
        self.ellipse(cx, cy, r, r, color)

    def blob(self, pts, color):
        """A closed smooth shape through pts (quadratic curves between their midpoints)."""
        n = svgkit.num
        mids = [((pts[i][0] + pts[(i + 1) % len(pts)][0]) / 2, (pts[i][1] + pts[(i + 1) % len(pts)][1]) / 2)
                for i in range(len(pts))]
        d = f"M{n(mids[-1][0])} {n(mids[-1][1])}"
        for i, p in enumerate(pts):
            d += f"Q{n(p[0])} {n(p[1])} {n(mids[i][0])} {n(mids[i][1])}"
        self.parts.append(f'<path fill="{color}" d="{d}Z"/>')
        self._grow(mids + [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(pts, mids)])

    def tube(self, pts, w0, w1, color):
        """A tapering band along the polyline pts, from width w0 to w1, with round ends."""
        left, right = [], []
        for i, (x, y) in enumerate(pts):
            a = pts[max(i - 1, 0)]
            b = pts[min(i + 1, len(pts) - 1)]
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1
            w = (w0 + (w1 - w0) * i / (len(pts) - 1)) / 2
            left.append((x - dy / ln * w, y + dx / ln * w))
            right.append((x + dy / ln * w, y - dx / ln * w))
        self.blob(left + right[::-1], color)
        self.circle(pts[0][0], pts[0][1], w0 / 2 * 0.98, color)
        self.circle(pts[-1][0], pts[-1][1], w1 / 2 * 0.98, color)

    def band(self, cx, cy, r0, r1, color):
        """The upper half of a ring between radii r0 < r1 around (cx, cy): one band of an arch."""
        n = svgkit.num
        self.parts.append(f'<path fill="{color}" d="M{n(cx - r1)} {n(cy)}A{n(r1)} {n(r1)} 0 0 1 {n(cx + r1)} {n(cy)}'
                          f'L{n(cx + r0)} {n(cy)}A{n(r0)} {n(r0)} 0 0 0 {n(cx - r0)} {n(cy)}Z"/>')
        self._grow([(cx - r1, cy), (cx + r1, cy), (cx, cy - r1)])

    def markup(self):
        return "".join(self.parts)

    def bounds(self):
        return tuple(round(v, 3) for v in self.box)


def _curve(p0, p1, p2, steps=10):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]) for t in (i / steps for i in range(steps + 1))]


INK = "#3B2A33"      # eyes and noses (the styling softens it to the girl's plum)
BLUSH = "#FF9CB0"
WHITE = "#FFFFFF"

# kind: body colour, belly/muzzle colour, ears, tail, extra colour (markings)
KINDS = {
    "cat": ("#F4A94E", "#FFF1DC", "pointy", "long", "#D9822A"),
    "dog": ("#E8C08A", "#FFF6E6", "floppy", "wag", "#A8703E"),
    "rabbit": ("#F4EEF2", "#FFFFFF", "long", "puff", "#FFB6C8"),
    "hamster": ("#F5B36A", "#FFF3DE", "small", None, "#E08A3C"),
    "unicorn": ("#FBF6FF", "#FFFFFF", "horse", "mane", "#D9A6F5"),
    "frog": ("#7FD36A", "#E8F7C8", None, None, "#4FAA4A"),
    "fox": ("#F58A3A", "#FFFFFF", "pointy", "bushy", "#3B2A33"),
    "panda": ("#FFFFFF", "#FFFFFF", "round", None, "#3F3A44"),
    "pig": ("#FFB8C8", "#FFD4DE", "pig", "curl", "#F08AA4"),
    "koala": ("#B4B0BC", "#E8E4EE", "fluffy", None, "#8A8494"),
    "mouse": ("#C8C0C8", "#F2ECF0", "mouse", "thin", "#FFB6C8"),
    "bear": ("#B8835A", "#F2D6B8", "round", None, "#8A5A38"),
    "lion": ("#F6C45A", "#FFF0C8", "round", "tuft", "#D8843A"),
}

HEAD = (16, 11.6, 8.4)   # centre and radius
BODY_Y = 23.2


def _tail(d, kind, body, extra):
    if kind == "long":
        d.tube(_curve((20, 27), (28.5, 27), (27, 17.5)), 2.6, 2.0, body)
        d.circle(27, 17.5, 1.2, extra)
    elif kind == "wag":
        d.tube(_curve((20.5, 25.5), (27, 24), (27.5, 17.8)), 2.8, 2.2, body)
    elif kind == "puff":
        d.circle(23.5, 27, 2.6, WHITE)
    elif kind == "bushy":
        d.blob([(20, 27.5), (25, 29.5), (30, 25), (29.5, 17), (27, 15.5), (25.5, 21), (21.5, 24.5)], body)
        d.blob([(29.5, 17.2), (27, 15.4), (25.8, 18.6), (28, 20)], WHITE)
    elif kind == "curl":
        d.tube(_curve((21.5, 26), (26, 26.5), (25.5, 23)), 1.6, 1.4, body)
        d.tube(_curve((25.5, 23), (24.8, 21.2), (23.6, 22.8)), 1.4, 1.2, body)
    elif kind == "thin":
        d.tube(_curve((20.5, 27.5), (29, 29), (28.5, 20)), 1.2, 0.9, extra)
    elif kind == "tuft":
        d.tube(_curve((20.5, 27.5), (28, 28.5), (27.5, 19.5)), 1.5, 1.2, body)
        d.blob([(27.5, 17.2), (29.4, 18.8), (28.6, 21.2), (26.4, 21), (25.8, 18.8)], extra)
    elif kind == "mane":
        d.blob([(20.5, 27), (26, 29.5), (30, 24.5), (28.5, 18.5), (26.5, 21.5), (22.5, 24.5)], "#FFB3D9")
        d.blob([(24, 27.5), (28.5, 27.5), (29.5, 21), (27.8, 23.8)], "#B8C8FF")


def _ears(d, ears, body, inner, extra):
    cx, cy, r = HEAD
    if ears == "pointy":
        for s in (-1, 1):
            d.blob([(cx + s * 3.2, cy - 6.6), (cx + s * 7.6, cy - 10.2), (cx + s * 8.2, cy - 3.2)], body)
            d.blob([(cx + s * 4.6, cy - 6.4), (cx + s * 7.2, cy - 8.6), (cx + s * 7.4, cy - 4.6)], "#FFC6CE")
    elif ears == "long":
        for s in (-1, 1):
            d.ellipse(cx + s * 3.6, cy - 10.2, 2.5, 6.2, body, rot=s * 10)
            d.ellipse(cx + s * 3.7, cy - 10, 1.3, 4.6, extra, rot=s * 10)
    elif ears in ("round", "small", "fluffy", "mouse"):
        rr = {"round": 2.8, "small": 2.0, "fluffy": 4.2, "mouse": 4.0}[ears]
        dx = {"round": 6.2, "small": 5.8, "fluffy": 7.4, "mouse": 6.8}[ears]
        dy = {"round": 6.2, "small": 6.4, "fluffy": 4.6, "mouse": 6.0}[ears]
        col = extra if ears == "round" and body == WHITE else body
        for s in (-1, 1):
            d.circle(cx + s * dx, cy - dy, rr, col)
            if ears != "round" or body != WHITE:
                d.circle(cx + s * dx, cy - dy + 0.2, rr * 0.55, "#FFC6CE" if ears == "mouse" else inner)
    elif ears == "pig":
        for s in (-1, 1):
            d.blob([(cx + s * 3.8, cy - 6.8), (cx + s * 8.6, cy - 8.6), (cx + s * 7.6, cy - 3.4)], extra)
    elif ears == "horse":
        for s in (-1, 1):
            d.blob([(cx + s * 3.4, cy - 6.6), (cx + s * 6.2, cy - 11.4), (cx + s * 7.6, cy - 4.6)], body)
            d.blob([(cx + s * 4.6, cy - 6.6), (cx + s * 6.2, cy - 9.6), (cx + s * 6.9, cy - 5.4)], "#FFC6CE")


def _eyes(d, cx, cy, gap=3.4, ry=1.45, rx=1.15):
    for s in (-1, 1):
        d.ellipse(cx + s * gap, cy, rx, ry, INK)
        d.circle(cx + s * gap - 0.35, cy - 0.55, 0.45, WHITE)


def draw(kind):
    body, inner, ears, tail, extra = KINDS[kind]
    d = Drawing()
    cx, cy, r = HEAD
    if kind == "lion":   # the mane frames the head from behind
        d.blob([(cx + 10.6 * math.cos(a), cy + 10.6 * math.sin(a)) if i % 2 == 0 else
                (cx + 9.2 * math.cos(a), cy + 9.2 * math.sin(a))
                for i, a in enumerate(k * math.pi / 9 for k in range(18))], extra)
    if kind == "unicorn":   # the mane falls behind the head on one side
        d.blob([(cx - 2, cy - 8.6), (cx + 6, cy - 9), (cx + 10.6, cy - 2), (cx + 10.2, cy + 7), (cx + 7.6, cy + 10.5),
                (cx + 7.2, cy + 3)], "#FFB3D9")
        d.blob([(cx + 6.4, cy - 6.6), (cx + 10, cy - 1), (cx + 9.6, cy + 6), (cx + 8, cy + 2)], "#B8C8FF")
    _tail(d, tail, body, extra)
    _ears(d, ears, body, inner, extra)
    # Body, belly, feet.
    legs = extra if kind == "panda" else body
    if kind == "frog":
        for s in (-1, 1):
            d.ellipse(cx + s * 6.6, 27.6, 4.2, 2.4, body, rot=s * -12)
    d.blob([(16, 15.5), (21.6, 18.5), (23.4, 25.5), (21.4, 29.4), (10.6, 29.4), (8.6, 25.5), (10.4, 18.5)], body)
    d.ellipse(16, 24.2, 4.3, 4.4, inner if kind != "panda" else WHITE)
    if kind == "panda":   # dark arms across the shoulders, as a panda's are
        d.blob([(9.4, 19), (13.2, 17.4), (13.6, 22), (11.2, 26.2), (9, 25)], extra)
        d.blob([(22.6, 19), (18.8, 17.4), (18.4, 22), (20.8, 26.2), (23, 25)], extra)
    if kind == "unicorn":
        for s in (-1, 1):
            d.ellipse(16 + s * 4.6, 29.3, 2.8, 1.7, "#F2E6FA")
            d.ellipse(16 + s * 4.6, 30.1, 2.6, 0.9, "#D9A6F5")
    elif kind != "frog":
        for s in (-1, 1):
            d.ellipse(16 + s * 4.6, 29.2, 2.9, 1.8, legs)
            if kind in ("cat", "dog", "bear", "lion", "fox", "koala", "hamster", "mouse", "rabbit"):
                d.ellipse(16 + s * 4.6, 29.4, 1.5, 0.9, "#FFC6CE" if kind != "fox" else INK)
    for s in (-1, 1):
        d.ellipse(16 + s * 2.5, 26.6, 1.8, 2.2, legs if kind != "fox" else INK)
    # Head.
    if kind == "frog":
        for s in (-1, 1):
            d.circle(cx + s * 4.6, cy - 4.6, 3.4, body)
            d.circle(cx + s * 4.6, cy - 4.8, 2.4, WHITE)
        d.ellipse(cx, cy + 1, r + 0.8, r - 1.4, body)
        for s in (-1, 1):
            d.circle(cx + s * 4.6, cy - 4.6, 1.5, INK)
            d.circle(cx + s * 4.2, cy - 5.2, 0.5, WHITE)
        d.ellipse(cx, cy + 4.4, 3.6, 1.2, "#E85C7A")
        for s in (-1, 1):
            d.ellipse(cx + s * 6.2, cy + 2.6, 1.4, 0.8, BLUSH)
        return d
    hx = r + (0.6 if kind in ("hamster", "koala") else 0)
    d.ellipse(cx, cy, hx, r - 0.4, body)
    if kind == "cat":   # tabby stripes on the forehead
        for dx in (-2.2, 0, 2.2):
            d.ellipse(cx + dx, cy - 6.4, 0.7, 1.6, extra)
    if kind == "panda":
        for s in (-1, 1):
            d.ellipse(cx + s * 3.6, cy + 0.6, 2.2, 2.8, extra, rot=s * -30)
    if kind == "fox":
        d.blob([(cx - 8.2, cy + 0.8), (cx - 3, cy + 1.2), (cx, cy + 3), (cx + 3, cy + 1.2), (cx + 8.2, cy + 0.8),
                (cx + 5, cy + 6.8), (cx, cy + 8.4), (cx - 5, cy + 6.8)], inner)
    if kind == "unicorn":
        d.blob([(cx - 1.8, cy - 6.6), (cx + 0.2, cy - 14.4), (cx + 1.8, cy - 6.6)], "#FFD66E")
        d.blob([(cx - 3, cy - 8), (cx + 2, cy - 9.4), (cx + 4.6, cy - 6.2), (cx + 0.4, cy - 5.4)], "#FFB3D9")
    if kind == "hamster":
        for s in (-1, 1):
            d.ellipse(cx + s * 5.4, cy + 3.6, 3, 2.6, inner)
    _eyes(d, cx, cy + 0.6, gap=3.6 if kind != "panda" else 3.5)
    if kind == "panda":
        for s in (-1, 1):
            d.circle(cx + s * 3.5 - 0.3, cy + 0.1, 0.55, WHITE)
    # Muzzle and nose.
    if kind in ("dog", "bear", "lion", "koala", "unicorn"):
        d.ellipse(cx, cy + 4.2, 3.3, 2.5, inner if kind != "koala" else body)
    if kind == "pig":
        d.ellipse(cx, cy + 3.8, 3, 2.1, extra)
        for s in (-1, 1):
            d.ellipse(cx + s * 1.1, cy + 3.8, 0.5, 0.8, "#C85A78")
    elif kind == "koala":
        d.ellipse(cx, cy + 3.2, 1.9, 2.5, INK)
        d.circle(cx - 0.6, cy + 2.2, 0.5, WHITE)
    elif kind == "unicorn":
        for s in (-1, 1):
            d.ellipse(cx + s * 1.2, cy + 4.2, 0.45, 0.7, "#C89AB4")
    elif kind in ("rabbit", "mouse", "hamster", "cat"):
        d.ellipse(cx, cy + 3.2, 0.9, 0.65, "#F07A98")
    else:
        d.ellipse(cx, cy + 3.2, 1.4, 1, INK)
    for s in (-1, 1):
        d.ellipse(cx + s * 5.8, cy + 3.4, 1.5, 0.9, BLUSH)
    d.ellipse(cx, cy + 5.6, 0.9, 0.55, "#C8506E")   # a small open smile
    return d


def drawings():
    """{name: (markup, bounds)} of every animal, named "pet-" + kind."""
    out = {}
    for kind in KINDS:
        d = draw(kind)
        out["pet-" + kind] = (d.markup(), d.bounds())
    return out
