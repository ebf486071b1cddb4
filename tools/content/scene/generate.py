#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the scene content sources (lists B to F) by resource path:

    Data/SceneB.json .. Data/SceneF.json, Data/SceneItemCount.json
    Atlas/B.atlas, Atlas/C.atlas, Atlas/E.atlas     still items, pets, stickers
    Images/Scene/D, Images/Scene/F                  bubbles, still backgrounds
    ImagesAni/<letter>/<code>.anim.json + frames    animated entries
    ClothesButtons/Scene/<letter>/<nnn>.svg         grid buttons

The bake step turns the SVGs into PNGs and packs the atlas folders.
Usage: python3 generate.py --out <content-src>
"""

import argparse
import os
import shutil
import sys

# No __pycache__ in the source tree: the build watches this folder for changes.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import bubbles  # noqa: E402
import catalogue  # noqa: E402
import items  # noqa: E402
import pets  # noqa: E402
import stickers  # noqa: E402

# Folders owned by this generator: cleared first so a removed item leaves no stale file.
OWNED = ["Atlas/B.atlas", "Atlas/C.atlas", "Atlas/E.atlas", "Images/Scene/D", "Images/Scene/F",
         "ImagesAni/B", "ImagesAni/C", "ImagesAni/D", "ImagesAni/E", "ImagesAni/F", "ClothesButtons/Scene"]


def generate(out):
    for folder in OWNED:
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    lists = {
        "B": items.build(out),
        "C": pets.build(out),
        "D": bubbles.build(out),
        "E": stickers.build(out),
        "F": backgrounds.build(out),
    }
    counts = []
    for letter, entries in lists.items():
        catalogue.write_list(out, letter, entries)
        counts.append(len(entries) // 2 if letter == "D" else len(entries))
    catalogue.write_counts(out, counts)
    return lists, counts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="content source root")
    args = ap.parse_args()
    lists, counts = generate(args.out)
    faults = catalogue.validate(lists)
    for f in faults:
        print("error:", f, file=sys.stderr)
    if faults:
        sys.exit(1)
    print("scene lists " + " ".join(f"{chr(ord('B') + i)}={c}" for i, c in enumerate(counts)))


if __name__ == "__main__":
    main()
