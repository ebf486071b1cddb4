#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""One overview picture per tour folder: every screenshot scaled into a grid with its name.

    python3 sheet.py DIR...     writes DIR/sheet.png (needs rsvg-convert)
"""
import os
import subprocess
import sys
from xml.sax.saxutils import escape

CELL_H = 420


def sheet(folder):
    shots = sorted(f for f in os.listdir(folder) if f.endswith(".png") and f != "sheet.png")
    if not shots:
        return
    # All shots of a folder share the window size.
    with open(os.path.join(folder, shots[0]), "rb") as f:
        head = f.read(24)
    w, h = int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
    cw, ch = CELL_H * w / h, CELL_H
    cols = max(1, int(2400 // (cw + 12)))
    rows = (len(shots) + cols - 1) // cols
    parts = []
    for i, name in enumerate(shots):
        x, y = 6 + (i % cols) * (cw + 12), 6 + (i // cols) * (ch + 34)
        parts.append(f'<image x="{x:.0f}" y="{y:.0f}" width="{cw:.0f}" height="{ch}" '
                     f'href="{escape(os.path.abspath(os.path.join(folder, name)))}"/>'
                     f'<text x="{x:.0f}" y="{y + ch + 22:.0f}" font-family="sans-serif" font-size="18" '
                     f'fill="#553344">{escape(name[:-4])}</text>')
    W, H = cols * (cw + 12) + 6, rows * (ch + 34) + 6
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W:.0f}" height="{H:.0f}">'
           f'<rect width="100%" height="100%" fill="#F4F0F6"/>{"".join(parts)}</svg>')
    path = os.path.join(folder, "sheet.svg")
    with open(path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", os.path.join(folder, "sheet.png"), path], check=True)
    os.remove(path)


if __name__ == "__main__":
    for d in sys.argv[1:]:
        sheet(d)
