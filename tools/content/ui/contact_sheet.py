#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Renders review sheets of every UI sprite and picture with their names (needs rsvg-convert).

Usage: python3 contact_sheet.py --out DIR   -> DIR/sheet_<group>.png, one per README section
"""

import argparse
import os
import subprocess
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from generate import all_entries  # noqa: E402

SHEET_W = 1500


def rasterise(entries, out_dir):
    src = os.path.join(out_dir, "src")
    png = os.path.join(out_dir, "png")
    os.makedirs(png, exist_ok=True)
    for e in entries:
        flat = e.path.replace("/", "__")
        svg_path = os.path.join(src, flat + ".svg")
        os.makedirs(src, exist_ok=True)
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(e.svg())
        subprocess.run(["rsvg-convert", "-z", "1.5", "-o", os.path.join(png, flat + ".png"), svg_path],
                       check=True)


def sheet(title, entries, out_dir, stem):
    big = max(max(e.w, e.h) for e in entries)
    cell = 170 if big <= 200 else (260 if big <= 700 else 330)
    cols = max(1, (SHEET_W - 20) // (cell + 20))
    rows = (len(entries) + cols - 1) // cols
    label_h = 34
    h = 70 + rows * (cell + label_h + 20)
    parts = [f'<rect width="{SHEET_W}" height="{h}" fill="#FBF8FD"/>',
             f'<text x="20" y="44" font-family="Noto Sans" font-size="28" font-weight="bold" '
             f'fill="#6B4A7A">{escape(title)}</text>',
             '<defs><pattern id="chk" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#E9E4EE"/><rect width="8" height="8" fill="#D6CFDD"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#D6CFDD"/></pattern></defs>']
    for i, e in enumerate(entries):
        x = 20 + (i % cols) * (cell + 20)
        y = 70 + (i // cols) * (cell + label_h + 20)
        k = min(cell / e.w, cell / e.h, 1.5)
        iw, ih = e.w * k, e.h * k
        parts.append(f'<rect x="{x}" y="{y}" width="{cell}" height="{cell}" fill="url(#chk)"/>')
        parts.append(f'<image x="{x + (cell - iw) / 2}" y="{y + (cell - ih) / 2}" width="{iw}" height="{ih}" '
                     f'href="png/{e.path.replace("/", "__")}.png"/>')
        label = f"{e.name}  {e.w:g}x{e.h:g}"
        fs = min(15, cell * 1.8 / len(label))
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 24}" font-family="Noto Sans" font-size="{fs:.1f}" '
                     f'text-anchor="middle" fill="#3A2548">{escape(label)}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SHEET_W}" height="{h}">' + "".join(parts)
           + "</svg>")
    svg_path = os.path.join(out_dir, stem + ".svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "-o", os.path.join(out_dir, stem + ".png"), svg_path], check=True)
    os.remove(svg_path)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", help="render only groups whose name contains this text")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    entries = all_entries()
    groups = {}
    for e in entries:
        groups.setdefault(e.group or "Other", []).append(e)
    if args.only:
        groups = {k: v for k, v in groups.items() if args.only.lower() in k.lower()}
    rasterise([e for v in groups.values() for e in v], args.out)
    for name, items in groups.items():
        stem = "sheet_" + "".join(c if c.isalnum() else "_" for c in name)
        # Long groups are split so each sheet stays readable in an image viewer.
        chunk = 48
        for n in range(0, len(items), chunk):
            part = f"_{n // chunk + 1}" if len(items) > chunk else ""
            sheet(name, items[n:n + chunk], args.out, stem + part)
    print(f"sheets written to {args.out}")


if __name__ == "__main__":
    main()
