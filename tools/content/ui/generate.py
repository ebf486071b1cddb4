#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the interface art (UI atlas sprites and plain UI pictures) as SVG sources by resource path.

Usage: python3 generate.py --out <content-src>
The bake step rasterises every .svg at 1.5 px per layout unit and packs Atlas/UI.atlas/ into "UI".
"""

import argparse
import os
import sys
sys.dont_write_bytecode = True   # keep the source folders clean when the build runs us

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import atlas_named      # noqa: E402
import atlas_numbered   # noqa: E402
import pictures         # noqa: E402
import titles           # noqa: E402
import tutorial         # noqa: E402


def all_entries():
    out = (atlas_numbered.entries() + atlas_named.entries() + pictures.entries() + titles.entries()
           + tutorial.entries())
    seen = set()
    for e in out:
        if e.path in seen:
            raise SystemExit(f"duplicate resource path {e.path}")
        seen.add(e.path)
    return out


def write(out_dir, entries):
    for e in entries:
        target = os.path.join(out_dir, e.path + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        data = e.svg()
        # Leave unchanged files alone so the bake step sees no new timestamps.
        if os.path.exists(target):
            with open(target, encoding="utf-8") as f:
                if f.read() == data:
                    continue
        with open(target, "w", encoding="utf-8") as f:
            f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="content source root")
    args = ap.parse_args()
    entries = all_entries()
    write(args.out, entries)
    print(f"ui: {len(entries)} pictures written to {args.out}")


if __name__ == "__main__":
    main()
