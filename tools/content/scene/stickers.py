# SPDX-License-Identifier: MIT
"""List E (Font): text stickers, chunky outlined lettering in Noto Sans Bold.

Each sticker: coloured letters with a deep outline and a white die-cut rim,
optionally a small emoji accent. Order is the grid order; append at the end.
"""

import math
import os

import anim
import buttons
import catalogue
import emoji
import svgkit
import shaped
import ttf

FONT_PATHS = ["/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"]
EM = 64.0            # letter size in scene units
LINE = 1.04 * EM     # baseline to baseline
SPACING = 0.05 * EM
OUTLINE = 0.15 * EM  # deep outline, stroke width
RIM = 0.36 * EM      # white rim, stroke width
SHADOW = 0.05 * EM
ROOM_STILL = 0.03
ROOM_ANIM = 0.10

# Letter fills: (light top, deep bottom, outline)
YELLOW = ("#FFE45C", "#FFB020", "#B45309")
PINK = ("#FFA6D2", "#FF4FA3", "#A3135E")
RED = ("#FF8A8A", "#F0304A", "#8F1230")
PURPLE = ("#D7A8FF", "#9B4DFF", "#4C1D95")
BLUE = ("#9FDCFF", "#2E9BFF", "#1E40AF")
GREEN = ("#B8F27A", "#43C64A", "#166534")
TEAL = ("#8FF0E0", "#14B8A6", "#115E59")
ORANGE = ("#FFC27A", "#FF7A1A", "#9A3412")
RAINBOW = [RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE]

# (lines, colours (one palette or a list cycled per letter), motion, accent)
# motion: None, "pulse" or "wave" (letters bob one after another)
# accent: (drawing, corner "tl"/"tr"/"bl"/"br", size as a share of EM)
SPECS = [
    (["WOW!"], YELLOW, "pulse", ("sparkles", "tr", 0.9)),
    (["Hello!"], PINK, None, None),
    (["LOVE"], RED, None, ("red-heart", "tr", 0.9)),
    (["Yay!"], RAINBOW, "wave", None),
    (["Happy", "Birthday"], RAINBOW, None, ("birthday-cake", "tl", 1.0)),
    (["Cute!"], PINK, None, ("pink-heart", "br", 0.7)),
    (["BFF"], PURPLE, None, ("sparkling-heart", "tr", 0.85)),
    (["Best", "Day"], BLUE, None, ("star", "tl", 0.9)),
    (["Hi!"], GREEN, "wave", None),
    (["Thanks"], TEAL, None, None),
    (["OMG!"], ORANGE, None, None),
    (["Cool!"], BLUE, None, ("sparkles", "tl", 0.7)),
    (["Super!"], RED, None, None),
    (["Party!"], RAINBOW, None, ("party-popper", "tr", 0.9)),
    (["Sweet!"], PINK, None, ("lollipop", "bl", 0.8)),
    (["Smile"], YELLOW, None, ("smiling-face-with-smiling-eyes", "tr", 0.75)),
    (["Fun!"], GREEN, None, None),
    (["Good", "Job!"], YELLOW, None, ("glowing-star", "tr", 0.85)),
    (["Hooray!"], RAINBOW, None, None),
    # Stickers in the other eleven languages, two each (the fifth field is the language index of
    # the message table; the grid shows the player's own first).
    (["こんにちは"], PINK, None, ("sparkles", "tr", 0.8), 1),
    (["かわいい!"], RED, None, ("pink-heart", "tr", 0.8), 1),
    (["안녕!"], GREEN, "wave", None, 2),
    (["최고!"], YELLOW, None, ("glowing-star", "tr", 0.85), 2),
    (["你好!"], BLUE, None, None, 3),
    (["太棒了!"], RAINBOW, None, ("party-popper", "tr", 0.85), 3),
    (["哈囉!"], TEAL, None, None, 4),
    (["超讚!"], ORANGE, None, ("star", "tl", 0.85), 4),
    (["Coucou!"], PURPLE, None, None, 5),
    (["Génial!"], RAINBOW, None, ("sparkles", "tr", 0.75), 5),
    (["Hallo!"], ORANGE, None, None, 6),
    (["Juhu!"], PINK, "wave", None, 6),
    (["¡Hola!"], YELLOW, None, None, 7),
    (["¡Genial!"], BLUE, None, ("sparkles", "tl", 0.7), 7),
    (["Olá!"], GREEN, None, None, 8),
    (["Demais!"], RED, None, ("red-heart", "tr", 0.8), 8),
    (["Привет!"], TEAL, None, None, 9),
    (["Ура!"], RAINBOW, "wave", None, 9),
    (["สวัสดี"], PINK, None, ("sparkles", "tr", 0.8), 10),
    (["เย้!"], YELLOW, None, ("party-popper", "tr", 0.85), 10),
    (["Xin chào!"], BLUE, None, None, 11),
    (["Tuyệt vời!"], PURPLE, None, ("glowing-star", "tr", 0.8), 11),
]

_font = None


def font():
    global _font
    if _font is None:
        for p in FONT_PATHS:
            if os.path.exists(p):
                _font = ttf.Font(p)
                break
        else:
            raise SystemExit("Noto Sans Bold not found (Debian package fonts-noto-core)")
    return _font


def _palette(colours, k):
    return colours[k % len(colours)] if isinstance(colours, list) else colours


def _language(definition):
    return definition[4] if len(definition) > 4 else 0


def _layout(lines, language=0):
    """Letters of all lines, centred on x = 0, first baseline at y = 0:
    list of (path, centre x, palette index), and the ink box (x0, y0, x1, y1)."""
    if language in shaped.FONTS:
        return _shaped_layout(lines, language)
    f = font()
    out, xs, ys, k = [], [], [], 0
    for li, text in enumerate(lines):
        w = ttf.text_width(f, text, EM, SPACING)
        base = li * LINE
        for d, cx, _ in ttf.letters(f, text, EM, -w / 2, base, SPACING):
            out.append((d, cx, k))
            k += 1
        scale = EM / f.units_per_em
        x = -w / 2
        for c in text:
            g = f.glyph(c)
            for ct in f.contours(g):
                for px, py, _ in ct:
                    xs.append(x + px * scale)
                    ys.append(base - py * scale)
            x += f.advance(g) * scale + SPACING
    return out, (min(xs), min(ys), max(xs), max(ys))


def _shaped_layout(lines, language):
    """As _layout, for scripts Pango sets (shaped.py); a line's lines are as far apart."""
    out, xs, ys, k = [], [], [], 0
    for li, text in enumerate(lines):
        base = li * LINE
        _, w, _ = shaped.letters(text, language, EM, 0, base, SPACING)
        glyphs, _, pts = shaped.letters(text, language, EM, -w / 2, base, SPACING)
        for d, cx, _ in glyphs:
            out.append((d, cx, k))
            k += 1
        xs += [p[0] for p in pts]
        ys += [p[1] for p in pts]
    return out, (min(xs), min(ys), max(xs), max(ys))


def _accent_box(definition, ink):
    accent = definition[3]
    if not accent:
        return None
    name, corner, share = accent
    size = share * EM
    x0, y0, x1, y1 = ink
    # centred just beyond the ink's corner, so it overlaps the letters only a little
    cx = x0 - 0.42 * size if "l" in corner else x1 + 0.42 * size
    cy = y0 + 0.05 * size if "t" in corner else y1 - 0.05 * size
    a = emoji.aspect(name)
    w, h = (size, size / a) if a >= 1 else (size * a, size)
    return name, cx - w / 2, cy - h / 2, w, h


def geometry(definition):
    """Picture size and the shift that puts the layout's origin inside it."""
    letters_, ink = _layout(definition[0], _language(definition))
    x0, y0, x1, y1 = ink
    acc = _accent_box(definition, ink)
    if acc:
        _, ax, ay, aw, ah = acc
        x0, y0, x1, y1 = min(x0, ax), min(y0, ay), max(x1, ax + aw), max(y1, ay + ah)
    edge = RIM / 2 + SHADOW
    cw, ch = x1 - x0 + 2 * edge, y1 - y0 + 2 * edge
    room = ROOM_ANIM if definition[2] else ROOM_STILL
    w = catalogue.even(cw / (1 - 2 * room))
    h = catalogue.even(ch / (1 - 2 * room))
    shift = (w / 2 - (x0 + x1) / 2, h / 2 - (y0 + y1) / 2)
    return letters_, ink, acc, w, h, shift, (cw - 2 * SHADOW, ch - 2 * SHADOW)


def _gradients(colours, count):
    defs = []
    for k in range(count):
        top, deep, _ = _palette(colours, k)
        defs.append(f'<linearGradient id="fill{k}" x1="0" y1="0" x2="0" y2="1">'
                    f'<stop offset="0.1" stop-color="{top}"/><stop offset="0.85" stop-color="{deep}"/></linearGradient>')
    return "<defs>" + "".join(defs) + "</defs>"


def drawing(definition, phase=None):
    """Markup of the sticker in its own picture coordinates; phase animates it."""
    letters_, ink, acc, w, h, (sx, sy), _ = geometry(definition)
    colours, motion = definition[1], definition[2]
    n = len(letters_)

    def letter_move(k):
        if motion != "wave" or phase is None:
            return ""
        dy = -0.10 * EM * math.sin(2 * math.pi * (phase - k / max(n, 1)))
        return f' transform="translate(0 {svgkit.num(dy)})"'

    rim = "".join(f'<path d="{d}"{letter_move(k)}/>' for k, (d, _, _) in enumerate(letters_))
    rim_layer = (f'<g transform="translate(0 {svgkit.num(SHADOW)})" fill="#5B3A6B" stroke="#5B3A6B" opacity="0.22" '
                 f'stroke-width="{svgkit.num(RIM)}" stroke-linejoin="round">{rim}</g>'
                 f'<g fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{svgkit.num(RIM)}" stroke-linejoin="round">{rim}</g>')
    outline = "".join(
        f'<path d="{d}" stroke="{_palette(colours, k)[2]}"{letter_move(k)}/>' for k, (d, _, _) in enumerate(letters_))
    outline_layer = (f'<g fill="none" stroke-width="{svgkit.num(OUTLINE)}" stroke-linejoin="round">{outline}</g>')
    fill = "".join(f'<path d="{d}" fill="url(#fill{k})"{letter_move(k)}/>' for k, (d, _, _) in enumerate(letters_))
    body = _gradients(colours, n) + rim_layer + outline_layer + f"<g>{fill}</g>"
    if acc:
        name, ax, ay, aw, ah = acc
        body += emoji.fit(name, ax, ay, aw, ah, transform=f"rotate(12 {svgkit.num(ax + aw / 2)} {svgkit.num(ay + ah / 2)})")
    group = f'<g transform="translate({svgkit.num(sx)} {svgkit.num(sy)})">{body}</g>'
    if motion == "pulse" and phase is not None:
        group = f'<g transform="{anim.transform("pulse", round(phase * anim.frame_count("pulse")), w, h)}">{group}</g>'
    return group, w, h


def languages():
    """The language index of each sticker, in list order (0: English)."""
    return [_language(d) for d in SPECS]


def build(out):
    f = font()
    for d in SPECS:
        if _language(d) not in shaped.FONTS:
            missing = [c for line in d[0] for c in line if c != " " and f.glyph(c) == 0]
            if missing:
                raise SystemExit(f"sticker {d[0]}: Noto Sans Bold has no {''.join(missing)!r}")
    svgkit.write(os.path.join(out, "Data/SceneFontLanguage.json"),
                 '{"iLanguage": [' + ", ".join(str(v) for v in languages()) + "]}\n")
    entries = []
    for position, definition in enumerate(SPECS):
        motion = definition[2]
        _, _, _, w, h, _, (vw, vh) = geometry(definition)
        x, y = catalogue.start_position(position, "E", (w, h))
        code = catalogue.code("E", position, "1" if motion else "0")
        entries.append(catalogue.entry(code, w, h, catalogue.even(vw * 0.9), catalogue.even(vh * 0.86), 0, 0, x, y))
        if motion:
            n = anim.frame_count("pulse") if motion == "pulse" else 6
            frames = []
            for i in range(n):
                svgkit.reset_ids()
                g, _, _ = drawing(definition, i / n)
                frames.append(svgkit.document(w, h, g))
            anim.write(out, "E", code, frames)
        else:
            svgkit.reset_ids()
            g, _, _ = drawing(definition)
            svgkit.write(os.path.join(out, f"Atlas/E.atlas/{code}.svg"), svgkit.document(w, h, g))
        buttons.write(out, "E", position, lambda bx, by, bw, bh, s=definition: button_preview(s, bx, by, bw, bh),
                      inset=5)  # lettering is wide: use the whole tile
    return entries


def button_preview(definition, x, y, w, h):
    g, sw, sh = drawing(definition)
    k = min(w / sw, h / sh)
    return (f'<g transform="translate({svgkit.num(x + (w - sw * k) / 2)} {svgkit.num(y + (h - sh * k) / 2)}) '
            f'scale({svgkit.num(k)})">{g}</g>')


def emoji_used():
    return [s[3][0] for s in SPECS if s[3]]
