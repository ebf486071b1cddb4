#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the game's sound effects and music loops by resource path below --out:
Sounds/<Name>.wav (synthesised here) and Music/<Name>.ogg (rendered from notes with fluidsynth).
The same script always makes the same sounds."""

import sys

sys.dont_write_bytecode = True   # keep the source folder clean when the build runs us

import argparse
import tempfile
from pathlib import Path

import effects
import music
import tunes
import wavio


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--out', required=True, type=Path, help='content source tree to write into')
    ap.add_argument('--only', choices=['effects', 'music'], help='make just one kind')
    args = ap.parse_args()

    if args.only != 'music':
        for resource, make in effects.EFFECTS.items():
            path = args.out / (resource + '.wav')
            path.parent.mkdir(parents=True, exist_ok=True)
            wavio.write_wav(path, [make()], effects.RATE)
    if args.only != 'effects':
        music.require_tools()
        with tempfile.TemporaryDirectory(prefix='pomwick-sound-') as tmp:
            for resource, compose in tunes.TUNES.items():
                tune = compose()
                tune.check()
                music.render(tune, args.out / (resource + '.ogg'), Path(tmp) / resource.replace('/', '_'))


if __name__ == '__main__':
    main()
