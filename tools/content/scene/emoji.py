# SPDX-License-Identifier: MIT
"""Access to the vendored emoji drawings (third_party/fluent-emoji-flat).

Each drawing is a 32x32 SVG; bounds.json holds the box its paint really
covers, so pictures can be cropped to the visible shape and touch boxes
match what the child sees.
"""

import colorsys
import json
import os
import re

import drawings
import svgkit

SET_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "third_party", "fluent-emoji-flat")

_bodies = {}
_bounds = None


def _load_bounds():
    global _bounds
    if _bounds is None:
        with open(os.path.join(SET_DIR, "bounds.json"), encoding="utf-8") as f:
            _bounds = json.load(f)
        # Our own drawings (whole pets, the rainbow) come in the same form and go by name too.
        for name, (markup, box) in drawings.all_drawings().items():
            _bodies[name] = markup
            _bounds[name] = list(box)
    return _bounds


def body(name):
    """Inner markup of the drawing (everything inside its <svg> element)."""
    _load_bounds()
    if name not in _bodies:
        with open(os.path.join(SET_DIR, name + ".svg"), encoding="utf-8") as f:
            text = f.read()
        m = re.search(r"<svg[^>]*>(.*)</svg>", text, re.S)
        if not m:
            raise ValueError(f"emoji {name}: no <svg> element")
        _bodies[name] = m.group(1).strip()
    return _bodies[name]


# The look shared with the girl and the interface: every drawing gets a warm outline in a
# darker shade of the part it edges, softer pastel colours and a soft light from the top left.
OUTLINE_UNITS = 3.4      # outline width outside the shape, in picture units
DARK_INK = "#5A3A50"     # what near-black features (eyes, noses) soften to
HIGHLIGHT = 0.34         # opacity of the soft light at its brightest

_TOKEN = re.compile(r"<(?:path|ellipse|circle)\b[^>]*/>|<g\b[^>]*>|</g>")


def _flat_parts(raw):
    """The drawing's parts in order, each carrying the fill it inherits from its groups
    (the vendored drawings hold only groups that set a fill, and self-closed parts)."""
    parts, fills = [], ["#000000"]
    for tok in _TOKEN.findall(raw):
        if tok == "</g>":
            fills.pop()
            continue
        m = re.search(r'\bfill="([^"]*)"', tok)
        if tok.startswith("<g"):
            fills.append(m.group(1) if m else fills[-1])
        elif m:
            parts.append(tok)
        elif fills[-1] != "none":
            parts.append(tok.replace(" ", f' fill="{fills[-1]}" ', 1))
    return parts


_FILL = re.compile(r'fill="(#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3})"')


def _rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))


def _hex(t):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v * 255))) for v in t)


def _mix(a, b, f):
    return tuple(a[i] + (b[i] - a[i]) * f for i in range(3))


def pastel(c):
    """A drawing colour moved into the pastel palette: lighter, a little less saturated;
    near-black features become a soft warm plum."""
    r, g, b = _rgb(c)
    h, l, s = colorsys.rgb_to_hls(r, g, b)
    if l < 0.22:
        return _hex(_mix((r, g, b), _rgb(DARK_INK), 0.75))
    l2 = l + (0.93 - l) * 0.26 if l < 0.93 else l
    s2 = s * 0.84
    return _hex(colorsys.hls_to_rgb(h, l2, s2))


def outline_of(c):
    """Outline colour of a fill: its pastel darkened towards warm plum, as on the girl's clothes."""
    return _hex(_mix(_rgb(pastel(c)), _rgb("#3A2233"), 0.55))


def styled_body(name, line):
    """Inner markup of the drawing in the game's style; line = outline width in drawing units.

    Under the colours lies each part again, widened by a stroke of its own outline colour,
    so only the silhouette's edge shows; over them a soft light masked by the shape. A mask,
    not a clip path: a clip path joins its parts by winding, so where two parts wound in
    opposite directions overlap, the light would leave a hole the shape of their overlap.
    """
    raw = body(name)
    x0, y0, x1, y1 = bounds(name)
    # The widened parts go back to front reversed, so where a detail (a spot, a stripe) reaches
    # the silhouette, the outline keeps the colour of the part behind it instead of a lump of
    # the detail's own shade; a detail that sticks out still shows its own outline beyond.
    parts = _flat_parts(raw)
    under = _FILL.sub(lambda m: f'fill="{outline_of(m.group(1))}" stroke="{outline_of(m.group(1))}"',
                      "".join(reversed(parts)))
    under = f'<g stroke-width="{svgkit.num(2 * line)}" stroke-linejoin="round" stroke-linecap="round">{under}</g>'
    colours = _FILL.sub(lambda m: f'fill="{pastel(m.group(1))}"', raw)
    mask_id, glow_id = svgkit.fresh_id("em"), svgkit.fresh_id("eg")
    shape = re.sub(r'fill="#[^"]*"', 'fill="#FFFFFF"', raw)
    w, h = x1 - x0, y1 - y0
    light = (f'<defs><mask id="{mask_id}">{shape}</mask>'
             f'<radialGradient id="{glow_id}" cx="{svgkit.num(x0 + w * 0.3)}" cy="{svgkit.num(y0 + h * 0.22)}" '
             f'r="{svgkit.num(max(w, h) * 0.55)}" gradientUnits="userSpaceOnUse">'
             f'<stop offset="0" stop-color="#FFFFFF" stop-opacity="{HIGHLIGHT}"/>'
             f'<stop offset="1" stop-color="#FFFFFF" stop-opacity="0"/></radialGradient></defs>'
             f'<rect mask="url(#{mask_id})" x="{svgkit.num(x0)}" y="{svgkit.num(y0)}" '
             f'width="{svgkit.num(w)}" height="{svgkit.num(h)}" fill="url(#{glow_id})"/>')
    return svgkit.prefix_ids(under, svgkit.fresh_id("u") + "_") + svgkit.prefix_ids(colours, svgkit.fresh_id("e") + "_") + light


def bounds(name):
    """(x0, y0, x1, y1) of the painted area in the drawing's 32-unit box."""
    return tuple(_load_bounds()[name])


def aspect(name):
    x0, y0, x1, y1 = bounds(name)
    return (x1 - x0) / (y1 - y0)


def fit(name, x, y, w, h, transform=None, flip=False, line=OUTLINE_UNITS):
    """The drawing scaled to fit centred in the rectangle (x, y, w, h), aspect kept.

    transform, if given, is applied around the fitted drawing (in the
    rectangle's coordinates), which is how animation frames move a drawing.
    line is the outline width in the rectangle's units; the outline lies inside the rectangle.
    """
    x0, y0, x1, y1 = bounds(name)
    bw, bh = x1 - x0, y1 - y0
    line = min(line, 0.04 * min(w, h))
    w, h = w - 2 * line, h - 2 * line
    x, y = x + line, y + line
    s = min(w / bw, h / bh)
    ox = x + (w - bw * s) / 2
    oy = y + (h - bh * s) / 2
    if flip:
        place = f"translate({svgkit.num(ox + bw * s)} {svgkit.num(oy)}) scale({svgkit.num(-s)} {svgkit.num(s)}) translate({svgkit.num(-x0)} {svgkit.num(-y0)})"
    else:
        place = f"translate({svgkit.num(ox)} {svgkit.num(oy)}) scale({svgkit.num(s)}) translate({svgkit.num(-x0)} {svgkit.num(-y0)})"
    inner = styled_body(name, line / s)
    g = f'<g transform="{place}">{inner}</g>'
    if transform:
        g = f'<g transform="{transform}">{g}</g>'
    return g


def at(name, cx, cy, size, rotate=0.0, flip=False, line=None):
    """The drawing centred on (cx, cy), its longer side `size` units."""
    a = aspect(name)
    w, h = (size, size / a) if a >= 1 else (size * a, size)
    t = f"rotate({svgkit.num(rotate)} {svgkit.num(cx)} {svgkit.num(cy)})" if rotate else None
    if line is None:
        line = max(1.5, min(OUTLINE_UNITS, size * 0.025))
    return fit(name, cx - w / 2, cy - h / 2, w, h, transform=t, flip=flip, line=line)
