#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies the emoji drawings the scene content uses out of the npm package
@iconify-json/fluent-emoji-flat into third_party/fluent-emoji-flat/ and
measures their painted bounds (bounds.json). Run by hand when the lists
start using a new drawing; the build only reads the vendored files.

    npm pack @iconify-json/fluent-emoji-flat && tar xzf iconify-json-fluent-emoji-flat-*.tgz
    python3 vendor_emoji.py --icons package/icons.json
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

# No __pycache__ in the source tree: the build watches this folder for changes.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import drawings  # noqa: E402
import emoji  # noqa: E402
import items  # noqa: E402
import pets  # noqa: E402
import pngread  # noqa: E402
import stickers  # noqa: E402

RENDER_PX = 256  # per 32 units: bounds to 1/8 unit


def used_names():
    names = set(items.emoji_used()) | set(pets.emoji_used()) | set(backgrounds.emoji_used())
    # Our own drawings (drawings.py) are not in the set.
    return sorted((names | set(stickers.emoji_used())) - set(drawings.all_drawings()))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--icons", required=True, help="icons.json of @iconify-json/fluent-emoji-flat")
    args = ap.parse_args()
    with open(args.icons, encoding="utf-8") as f:
        data = json.load(f)
    icons, aliases = data["icons"], data.get("aliases", {})
    os.makedirs(emoji.SET_DIR, exist_ok=True)
    bounds = {}
    wanted = set(used_names())
    for f in os.listdir(emoji.SET_DIR):  # drop drawings no list uses any more
        if f.endswith(".svg") and f[:-4] not in wanted:
            os.remove(os.path.join(emoji.SET_DIR, f))
    with tempfile.TemporaryDirectory() as tmp:
        for name in used_names():
            flip = False
            src = name
            while src not in icons and src in aliases:
                flip ^= bool(aliases[src].get("hFlip"))
                src = aliases[src]["parent"]
            if src not in icons:
                sys.exit(f"no drawing named {name}")
            inner = icons[src]["body"]
            if flip:
                inner = f'<g transform="translate(32 0) scale(-1 1)">{inner}</g>'
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
                   f'viewBox="0 0 32 32">{inner}</svg>\n')
            path = os.path.join(emoji.SET_DIR, name + ".svg")
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(svg)
            png = os.path.join(tmp, name + ".png")
            subprocess.run(["rsvg-convert", "-w", str(RENDER_PX), "-h", str(RENDER_PX), path, "-o", png], check=True)
            box = pngread.alpha_bounds(png)
            k = 32.0 / RENDER_PX
            bounds[name] = [round(v * k, 3) for v in box]
    with open(os.path.join(emoji.SET_DIR, "bounds.json"), "w", encoding="utf-8", newline="\n") as f:
        f.write("{\n" + ",\n".join(f'  "{n}": {json.dumps(b)}' for n, b in sorted(bounds.items())) + "\n}\n")
    print(f"vendored {len(bounds)} drawings")


if __name__ == "__main__":
    main()
