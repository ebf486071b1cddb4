# SPDX-License-Identifier: MIT
"""Lettering in scripts our small TrueType reader cannot set (Japanese, Korean, Chinese, Thai):
Pango shapes the line (marks placed, CJK outlines read from the system's Noto CJK), cairo writes
the glyphs as SVG outlines, and we take those paths over, so the stickers still hold outlines
and baking needs no font. Needs `pango-view` (Debian pango1.0-tools) and fonts-noto-cjk at
generation time only.
"""

import re
import subprocess
import tempfile

import svgkit

# Pango font of each language index that needs one (the others use Noto Sans Bold through ttf.py).
FONTS = {
    1: "Noto Sans CJK JP Bold",
    2: "Noto Sans CJK KR Bold",
    3: "Noto Sans CJK SC Bold",
    4: "Noto Sans CJK TC Bold",
    10: "Noto Sans Thai Bold",
}

_NUM = re.compile(r"-?\d+(?:\.\d+)?(?:e-?\d+)?")
_cache = {}


def _svg(text, font, size):
    key = (text, font, size)
    if key not in _cache:
        with tempfile.NamedTemporaryFile(suffix=".svg") as f:
            # 72 dpi: a font size in points is then the same number of picture units.
            subprocess.run(["pango-view", "--no-display", "--dpi=72", "--margin=0", f"--font={font} {size}",
                            f"--output={f.name}", f"--text={text}"], check=True, capture_output=True)
            _cache[key] = open(f.name, encoding="utf-8").read()
    return _cache[key]


def _moved(d, dx, dy):
    """Path data (cairo writes absolute M, L, C and Z only) moved by (dx, dy); and its points."""
    out, pts = [], []
    for cmd, args in re.findall(r"([MLCZ])([^MLCZ]*)", d):
        vals = [float(v) for v in _NUM.findall(args)]
        moved = []
        for i in range(0, len(vals) - 1, 2):
            x, y = vals[i] + dx, vals[i + 1] + dy
            pts.append((x, y))
            moved += [svgkit.num(x), svgkit.num(y)]
        out.append(cmd + " ".join(moved))
    return "".join(out), pts


def letters(text, language, size, x, baseline, spacing=0.0):
    """As ttf.letters: one (path data, centre x, advance) per glyph, the line laid out from x with
    its baseline at `baseline`; plus the line's width and every outline point (for the ink box)."""
    svg = _svg(text, FONTS[language], size)
    glyphs = {m.group(1): m.group(2) for m in
              re.finditer(r'<symbol[^>]*id="([^"]+)"[^>]*>\s*<path[^>]*d="([^"]*)"', svg)}
    uses = [(m.group(1), float(m.group(2)), float(m.group(3))) for m in
            re.finditer(r'<use xlink:href="#([^"]+)" x="([-\d.]+)" y="([-\d.]+)"', svg)]
    out, points = [], []
    extra, last_x = 0.0, None
    for gid, gx, gy in uses:
        d = glyphs.get(gid, "").strip()
        # A glyph that starts further right is a new letter and gets the stickers' spacing; a
        # mark placed on its letter keeps Pango's place.
        if last_x is not None and gx > last_x + 0.5:
            extra += spacing
        last_x = gx
        if not d:
            continue
        moved, pts = _moved(d, x + gx + extra, baseline - 0 + (gy - uses[0][2]))
        if not pts:
            continue
        xs = [p[0] for p in pts]
        out.append((moved, (min(xs) + max(xs)) / 2, max(xs) - min(xs)))
        points += pts
    width = (max(p[0] for p in points) - x) if points else 0.0
    return out, width, points
