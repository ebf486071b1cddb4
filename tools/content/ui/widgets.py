# SPDX-License-Identifier: MIT
"""Candy-style building blocks shared by the atlas sprites and the mock screens."""

from svg import at, circle, ellipse, g, path, rect
from style import BASE, CREAM, DEEP, HUES, INK, LIGHT, WHITE


def candy(d, x, y, w, h, hue, r=None, lip=None):
    """A raised candy body: darker lip below, glossy gradient face, soft outline of its own hue."""
    light, base, deep = HUES[hue]
    r = min(h / 2, w / 2) if r is None else r
    lip = max(4, round(h * 0.08)) if lip is None else lip
    face_h = h - lip
    face = d.lin([(0, light), (0.45, base), (1, base)])
    gloss = d.lin([(0, WHITE, 0.85), (1, WHITE, 0.1)])
    sw = max(2.5, min(w, h) * 0.04)
    return (rect(x + 1, y + lip, w - 2, face_h, r, fill=deep)
            + rect(x + sw / 2, y + sw / 2, w - sw, face_h - sw / 2, r, fill=face, stroke=deep, stroke_width=sw)
            + rect(x + w * 0.12, y + face_h * 0.1, w * 0.76, face_h * 0.34, min(r, face_h * 0.17), fill=gloss))


def candy_circle(d, cx, cy, rad, hue):
    light, base, deep = HUES[hue]
    lip = max(4, rad * 0.12)
    face = d.lin([(0, light), (0.5, base), (1, base)])
    gloss = d.lin([(0, WHITE, 0.85), (1, WHITE, 0.05)])
    sw = max(2.5, rad * 0.08)
    # The lip circle fills the box; the face sits higher so the lip shows only below.
    fr = rad - lip / 2
    fy = cy - lip / 2
    return (circle(cx, cy, rad, fill=deep)
            + circle(cx, fy, fr - sw / 2, fill=face, stroke=deep, stroke_width=sw)
            + ellipse(cx, fy - fr * 0.5, fr * 0.6, fr * 0.28, fill=gloss))


def round_button(d, size, hue, glyph=None, glyph_scale=0.58):
    """Round icon button filling a size x size box; the glyph sits in the upper face."""
    rad = size / 2
    s = size * glyph_scale / 100
    out = candy_circle(d, rad, rad, rad - 1, hue)
    if glyph is not None:
        out += at(rad - 50 * s, rad - 50 * s - size * 0.03, s, glyph(d))
    return out


def pill_button(d, w, h, hue, glyph=None, glyph_size=None):
    out = candy(d, 0, 0, w, h, hue)
    if glyph is not None:
        gs = glyph_size or h * 0.62
        lip = max(4, round(h * 0.08))
        out += at(w / 2 - gs / 2, (h - lip) / 2 - gs / 2, gs / 100, glyph(d))
    return out


def card(d, x, y, w, h, r=28, fill=CREAM, border=None, bw=6, stitch=None):
    """Flat rounded panel with an optional stitched inner line, the look of every window."""
    border = border or BASE["Lavender"]
    out = (rect(x + 2, y + 8, w - 4, h - 8, r, fill=DEEP["Lavender"], opacity=0.35)
           + rect(x + bw / 2, y + bw / 2, w - bw, h - bw - 6, r, fill=fill, stroke=border, stroke_width=bw))
    if stitch:
        inset = bw + 8
        out += rect(x + inset, y + inset, w - 2 * inset, h - 2 * inset - 6, max(4, r - inset / 2), fill="none",
                    stroke=stitch, stroke_width=3, stroke_dasharray="10 8", stroke_linecap="round")
    return out


def tab(d, w, h, hue, selected):
    """Category tab body: selected tabs are bright and raised, others calm and flat."""
    light, base, deep = HUES[hue]
    r = min(w, h) * 0.26
    if selected:
        face = d.lin([(0, WHITE), (1, light)])
        return (rect(2, 6, w - 4, h - 6, r, fill=deep)
                + rect(4, 3, w - 8, h - 10, r, fill=face, stroke=deep, stroke_width=5)
                + rect(w * 0.3, h - 14, w * 0.4, 5, 2.5, fill=base))
    return (rect(4, 8, w - 8, h - 10, r, fill=LIGHT["Lavender"], stroke=BASE["Lavender"], stroke_width=3)
            + rect(4, 8, w - 8, h - 10, r, fill=WHITE, opacity=0.35))


def sparkles(points, colour=WHITE, opacity=0.9):
    from icons import sparkle_shape
    return g(*[sparkle_shape(x, y, r, colour) for x, y, r in points], opacity=opacity)


def dots_pattern(d, w, h, colour, step=48, r=6, opacity=0.5):
    """Polka dots for soft backgrounds (offset every other row)."""
    out = []
    for j, y in enumerate(range(0, int(h) + step, step)):
        off = step / 2 if j % 2 else 0
        for x in range(0, int(w) + step, step):
            out.append(circle(x + off, y, r, fill=colour))
    return g(*out, opacity=opacity)


CLOUD_LINE = "#93858F"   # a white part's outline, as the scene's clouds and items have


def cloud(cx, cy, s, fill=WHITE, opacity=1.0):
    """A puffy cloud, outlined round its whole silhouette like the scene backgrounds' clouds."""
    def puffs(**paint):
        return (ellipse(0, 10, 60, 22, **paint) + circle(-26, 0, 24, **paint) + circle(6, -10, 32, **paint) +
                circle(34, 2, 22, **paint))
    edge = puffs(fill=CLOUD_LINE, stroke=CLOUD_LINE, stroke_width=5, stroke_linejoin="round")
    return g(edge, puffs(fill=fill), transform=f"translate({cx} {cy}) scale({s})", opacity=opacity)


def _edge_of(c):
    """A fill's outline: the fill darkened towards the interface's plum ink."""
    a = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(INK[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * 0.35):02X}" for x, y in zip(a, b))


def hills(w, y, colours):
    """Rolling hills, each with a soft outline along its top (the sides run off the picture)."""
    out = []
    for i, c in enumerate(colours):
        yy = y + i * 60
        out.append(path(f"M-6 {yy + 2} Q{w*0.25} {yy-80} {w*0.5} {yy-10} Q{w*0.78} {yy+50} {w + 6} {yy-42} "
                        f"L{w + 6} {yy+2000} L-6 {yy+2000} Z", fill=c, stroke=_edge_of(c), stroke_width=3.4,
                        stroke_linejoin="round"))
    return "".join(out)

