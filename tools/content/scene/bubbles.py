# SPDX-License-Identifier: MIT
"""List D (SpeechBubble): bubble pictures and their text fields.

Entry 2k is bubble k (picture "Images/Scene/D/<code>"), entry 2k+1 its text
field: size, position inside the bubble (scene units, y up, from the bubble's
centre) and the text colour as its code. Every shape leaves a plain area
where the text field sits.
"""

import math
import os

import buttons
import catalogue
import svgkit

OUTLINE = 7

# (shape, width, height, fill, outline, text colour, tail side); outlines stay in the warm
# family of the other scene pictures (the text colour is the text entry's code: keep it)
SPECS = [
    ("round", 300, 230, "#FFFFFF", "#6B4A7A", "#333333", "left"),
    ("cloud", 310, 240, "#F3F0FF", "#7C6BC4", "#4B3B8F", "left"),
    ("shout", 320, 260, "#FFE066", "#E8590C", "#C92A2A", None),
    ("heart", 290, 260, "#FFC9DE", "#E64980", "#A61E4D", None),
    ("rect", 300, 220, "#D0EBFF", "#1C7ED6", "#1A3A6B", "left"),
    ("round", 300, 230, "#D3F9D8", "#2F9E44", "#1B5E20", "right"),
    ("cloud", 310, 240, "#FFF9DB", "#F08C00", "#7A4A00", "right"),
    ("rect", 300, 220, "#FFE8CC", "#E8590C", "#7A2E00", "right"),
    ("shout", 320, 260, "#C5F6FA", "#0C8599", "#0B4F5C", None),
    ("round", 300, 230, "#E5DBFF", "#7048E8", "#3B1F8F", "right"),
    ("heart", 290, 260, "#FF8FA3", "#C9184A", "#FFFFFF", None),
    ("rect", 300, 220, "#FFFFFF", "#5A3A50", "#212529", "left"),
]


def _n(v):
    return svgkit.num(v)


def _tail(w, h, body_bottom, side):
    """Triangle from the bottom of the body towards a bottom corner."""
    s = -1 if side == "left" else 1
    cx = w / 2 + s * w * 0.18
    return (f'<path d="M{_n(cx - 26)} {_n(body_bottom - 22)} L{_n(w / 2 + s * w * 0.36)} {_n(h - OUTLINE)} '
            f'L{_n(cx + 26)} {_n(body_bottom - 22)} Z"/>')


def shapes(definition):
    """(parts, text box): parts are SVG shapes whose union is the bubble;
    the text box (x, y, w, h) is in picture coordinates (y down)."""
    kind, w, h, _, _, _, side = definition
    o = OUTLINE
    if kind == "round":
        bh = h * 0.80
        parts = [f'<ellipse cx="{_n(w / 2)}" cy="{_n(bh / 2 + o / 2)}" rx="{_n(w / 2 - o)}" ry="{_n(bh / 2 - o / 2)}"/>',
                 _tail(w, h, bh, side)]
        return parts, (w * 0.17, bh * 0.24, w * 0.66, bh * 0.54)
    if kind == "rect":
        bh = h * 0.80
        parts = [f'<rect x="{o}" y="{o}" width="{_n(w - 2 * o)}" height="{_n(bh - o)}" rx="34"/>',
                 _tail(w, h, bh, side)]
        return parts, (w * 0.1, bh * 0.16, w * 0.8, bh * 0.68)
    if kind == "cloud":
        bh = h * 0.78
        cx, cy, rx, ry = w / 2, bh / 2 + 2, w * 0.36, bh * 0.32
        parts = [f'<ellipse cx="{_n(cx)}" cy="{_n(cy)}" rx="{_n(rx)}" ry="{_n(ry)}"/>']
        puffs = 9
        for i in range(puffs):
            a = 2 * math.pi * i / puffs + 0.2
            r = min(w, bh) * (0.17 if i % 2 else 0.2)
            px = cx + (rx - 2) * math.cos(a)
            py = cy + (ry - 2) * math.sin(a)
            r = min(r, px - o, w - o - px, py - o)  # keep puffs inside the picture
            parts.append(f'<circle cx="{_n(px)}" cy="{_n(py)}" r="{_n(max(r, 20))}"/>')
        s = -1 if side == "left" else 1
        parts.append(f'<circle cx="{_n(w / 2 + s * w * 0.25)}" cy="{_n(bh + 8)}" r="15"/>')
        parts.append(f'<circle cx="{_n(w / 2 + s * w * 0.34)}" cy="{_n(h - 16)}" r="9"/>')
        return parts, (w * 0.2, bh * 0.28, w * 0.6, bh * 0.46)
    if kind == "shout":
        spikes = 14
        pts = []
        for i in range(2 * spikes):
            a = math.pi * i / spikes - math.pi / 2
            outer = i % 2 == 0
            k = (1.0 if (i // 2) % 2 else 0.9) if outer else 0.74
            pts.append((w / 2 + (w / 2 - o) * k * math.cos(a), h / 2 + (h / 2 - o) * k * math.sin(a)))
        d = "M" + " L".join(f"{_n(x)} {_n(y)}" for x, y in pts) + " Z"
        return [f'<path d="{d}"/>'], (w * 0.24, h * 0.33, w * 0.52, h * 0.34)
    if kind == "heart":
        # two lobes and a point, as one path in a 100 x 90 box scaled to the picture
        sx, sy = (w - 2 * o) / 100.0, (h - 2 * o) / 90.0

        def p(x, y):
            return f"{_n(o + x * sx)} {_n(o + y * sy)}"
        d = (f"M{p(50, 88)} C{p(20, 68)} {p(0, 50)} {p(0, 28)} C{p(0, 10)} {p(14, 0)} {p(28, 0)} "
             f"C{p(38, 0)} {p(46, 6)} {p(50, 14)} C{p(54, 6)} {p(62, 0)} {p(72, 0)} "
             f"C{p(86, 0)} {p(100, 10)} {p(100, 28)} C{p(100, 50)} {p(80, 68)} {p(50, 88)} Z")
        return [f'<path d="{d}"/>'], (w * 0.2, h * 0.22, w * 0.6, h * 0.34)
    raise ValueError(kind)


def drawing(definition):
    _, w, h, fill, line, _, _ = definition
    parts, _ = shapes(definition)
    inner = "".join(parts)
    shadow = (f'<g transform="translate(0 5)" fill="#3D2C5C" opacity="0.16" stroke="#3D2C5C" '
              f'stroke-width="{OUTLINE}" stroke-linejoin="round">{inner}</g>')
    edge = f'<g fill="{line}" stroke="{line}" stroke-width="{2 * OUTLINE}" stroke-linejoin="round">{inner}</g>'
    body = f'<g fill="{fill}">{inner}</g>'
    # shine on the upper left keeps flat shapes from looking dull
    clip = svgkit.fresh_id("shape")
    shine = (f'<clipPath id="{clip}">{inner}</clipPath><g clip-path="url(#{clip})">'
             f'<ellipse cx="{_n(w * 0.27)}" cy="{_n(h * 0.17)}" rx="{_n(w * 0.09)}" ry="{_n(h * 0.04)}" '
             f'fill="#FFFFFF" opacity="0.7" transform="rotate(-20 {_n(w * 0.27)} {_n(h * 0.17)})"/></g>')
    return f'<g transform="translate(0 -3)">{shadow}{edge}{body}{shine}</g>'


def padded(definition):
    """Picture size: the shape plus room for its outline and shadow."""
    _, w, h = definition[:3]
    return w + 2 * OUTLINE, h + 2 * OUTLINE + 6


def build(out):
    entries = []
    for k, definition in enumerate(SPECS):
        w, h = padded(definition)
        code = catalogue.code("D", 2 * k)
        svgkit.reset_ids()
        pic = f'<g transform="translate({OUTLINE} {OUTLINE + 3})">{drawing(definition)}</g>'
        svgkit.write(os.path.join(out, f"Images/Scene/D/{code}.svg"), svgkit.document(w, h, pic))
        x, y = catalogue.start_position(k, "D", (w, h))
        entries.append(catalogue.entry(code, w, h, catalogue.even(definition[1] * 0.86), catalogue.even(definition[2] * 0.8),
                                       0, catalogue.even(definition[2] * 0.06), x, y))
        tx, ty, tw, th = text_box(definition)
        entries.append(catalogue.entry(definition[5], tw, th, tw, th, 0, 0, tx, ty))
        buttons.write(out, "D", k, lambda bx, by, bw, bh, s=definition: preview(s, bx, by, bw, bh))
    return entries


def text_box(definition):
    """Text field (x, y, w, h) in scene units: centre relative to the picture's centre, y up."""
    w, h = padded(definition)
    _, (x, y, tw, th) = shapes(definition)
    x += OUTLINE
    y += OUTLINE  # shape drawn at (OUTLINE, OUTLINE + 3), raised by 3
    return round(x + tw / 2 - w / 2), round(h / 2 - (y + th / 2)), catalogue.even(tw), catalogue.even(th)


def preview(definition, x, y, bw, bh):
    w, h = padded(definition)
    k = min(bw / w, bh / h)
    lines = "".join(
        f'<rect x="{_n(tx)}" y="{_n(ty)}" width="{_n(tw2)}" height="12" rx="6" fill="{definition[5]}" opacity="0.55"/>'
        for tx, ty, tw2 in _sample_lines(definition))
    return (f'<g transform="translate({_n(x + (bw - w * k) / 2)} {_n(y + (bh - h * k) / 2)}) scale({_n(k)})">'
            f'<g transform="translate({OUTLINE} {OUTLINE + 3})">{drawing(definition)}{lines}</g></g>')


def _sample_lines(definition):
    """Two stripes hinting at text in the button preview (shape coordinates)."""
    _, (x, y, tw, th) = shapes(definition)
    cy = y + th / 2 - 3
    return [(x + tw * 0.1, cy - 14, tw * 0.8), (x + tw * 0.2, cy + 10, tw * 0.6)]
