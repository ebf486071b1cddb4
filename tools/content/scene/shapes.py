# SPDX-License-Identifier: MIT
"""Flat shapes of the backgrounds drawn in the game's style (the girl's and the items'):
a pastel fill, a warm outline in a darker shade of the same part and a soft light from
the top left. Shapes are given as SVG geometry without paint, e.g. '<rect x="0" .../>'.
"""

import emoji
import svgkit

n = svgkit.num
LINE = emoji.OUTLINE_UNITS


def light(geom, strength=emoji.HIGHLIGHT):
    """The soft light of a shape: the same geometry painted with a glow in its own box."""
    gid = svgkit.fresh_id("sl")
    return (f'<defs><radialGradient id="{gid}" cx="0.3" cy="0.22" r="0.7">'
            f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="{n(strength)}"/>'
            f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
            + geom.replace("/>", f' fill="url(#{gid})"/>', 1))


def outlined(geom, fill, line=LINE, lit=True, pastel=True):
    """One flat part: filled, outlined in the darker shade of its fill, lit from the top left."""
    colour = emoji.pastel(fill) if pastel else fill
    paint = (f' fill="{colour}" stroke="{emoji.outline_of(fill)}" stroke-width="{n(line)}" '
             f'stroke-linejoin="round" stroke-linecap="round"/>')
    out = geom.replace("/>", paint, 1)
    return out + (light(geom) if lit else "")


def group_outlined(geoms, fill, line=LINE, lit=True):
    """Several overlapping parts of one colour as one silhouette: the outline runs round
    the whole, not between the parts (clouds, bushes, snow drifts)."""
    colour, edge = emoji.pastel(fill), emoji.outline_of(fill)
    inner = "".join(geoms)
    out = (f'<g fill="{edge}" stroke="{edge}" stroke-width="{n(2 * line)}" stroke-linejoin="round">{inner}</g>'
           f'<g fill="{colour}">{inner}</g>')
    if lit:
        gid = svgkit.fresh_id("sl")
        out += (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0.4" y2="1">'
                f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="{n(emoji.HIGHLIGHT)}"/>'
                f'<stop offset="0.6" stop-color="#FFFFFF" stop-opacity="0"/></linearGradient></defs>'
                f'<g fill="url(#{gid})">{inner}</g>')
    return out


def shadow(cx, cy, rx, ry=None, opacity=0.16):
    """A soft contact shadow that sets a prop on its ground."""
    ry = ry if ry is not None else rx * 0.22
    return (f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="#3A2233" '
            f'opacity="{n(opacity)}"/>')


def twinkle(cx, cy, r, fill="#FFF3B0", line=None, rotate=0.0):
    """A four-pointed sparkle (night and space skies), outlined like the stars."""
    k = 0.28
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * k
        dx, dy = [(0, -1), (0.7071, -0.7071), (1, 0), (0.7071, 0.7071),
                  (0, 1), (-0.7071, 0.7071), (-1, 0), (-0.7071, -0.7071)][i]
        pts.append(f"{n(cx + dx * rr)} {n(cy + dy * rr)}")
    geom = f'<path d="M{" L".join(pts)} Z"/>'
    if rotate:
        geom = f'<path transform="rotate({n(rotate)} {n(cx)} {n(cy)})" d="M{" L".join(pts)} Z"/>'
    return outlined(geom, fill, line if line is not None else max(1.2, r * 0.14), lit=False)
