# SPDX-License-Identifier: MIT
"""Small SVG helpers shared by the scene content modules.

Coordinates inside a picture are SVG ones (y down, origin top-left); the
catalogue converts to scene units (y up, origin centre) itself.
"""

import itertools
import os
import re

_ids = itertools.count()


def num(v):
    """Short, stable number text (no float noise in the generated files)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def document(width, height, body, view_box=None):
    vb = view_box or (0, 0, width, height)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" '
        'xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'width="{num(width)}" height="{num(height)}" '
        f'viewBox="{" ".join(num(v) for v in vb)}">\n{body}\n</svg>\n'
    )


def fresh_id(stem="g"):
    return f"{stem}{next(_ids)}"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def reset_ids():
    """Restart id numbering so each file's ids do not depend on generation order."""
    global _ids
    _ids = itertools.count()


def prefix_ids(body, prefix):
    """Make the ids of an embedded drawing unique so several can share a file."""
    body = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    return re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)


def rounded_square(x, y, size, radius, fill, stroke=None, stroke_width=0):
    s = f' stroke="{stroke}" stroke-width="{num(stroke_width)}"' if stroke else ""
    return (f'<rect x="{num(x)}" y="{num(y)}" width="{num(size)}" height="{num(size)}" '
            f'rx="{num(radius)}" fill="{fill}"{s}/>')


def transform_about(cx, cy, dx=0.0, dy=0.0, rotate=0.0, sx=1.0, sy=1.0):
    """Transform that moves by (dx, dy), rotates and scales about (cx, cy)."""
    parts = [f"translate({num(cx + dx)} {num(cy + dy)})"]
    if rotate:
        parts.append(f"rotate({num(rotate)})")
    if sx != 1.0 or sy != 1.0:
        parts.append(f"scale({num(sx)} {num(sy)})")
    parts.append(f"translate({num(-cx)} {num(-cy)})")
    return " ".join(parts)
