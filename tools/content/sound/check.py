#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks generated sounds: lengths, peak level, clipping, and that each music loop wraps
without a jump (the step from its last frame to its first is compared with the steps inside).
Usage: python3 check.py <content tree>; exit 1 when anything is out of bounds."""

import sys

sys.dont_write_bytecode = True

import array
import math
import subprocess
from pathlib import Path

import effects
import tunes


def decode(path):
    """Frames of a file as 16-bit stereo-or-mono integers, through sox."""
    info = subprocess.run(['sox', '--i', '-c', str(path)], capture_output=True, text=True, check=True)
    channels = int(info.stdout.strip())
    raw = subprocess.run(['sox', str(path), '-t', 's16', '-'], capture_output=True, check=True).stdout
    data = array.array('h', raw)
    return [data[c::channels] for c in range(channels)]


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def check(path, min_s, max_s, loop):
    chans = decode(path)
    frames = len(chans[0])
    seconds = frames / 44100
    peak = max(max(abs(v) for v in ch) for ch in chans) / 32768
    clipped = sum(1 for ch in chans for v in ch if abs(v) >= 32767)
    problems = []
    if not min_s <= seconds <= max_s:
        problems.append(f'length {seconds:.2f} s outside {min_s}..{max_s}')
    if clipped:
        problems.append(f'{clipped} clipped samples')
    if not -4.0 <= db(peak) <= -2.0:
        problems.append(f'peak {db(peak):.1f} dBFS, want about -3')
    line = f'{path.name:12} {seconds:6.2f} s  peak {db(peak):5.1f} dBFS'
    for c, ch in enumerate(chans):
        if loop:
            steps = sorted(abs(ch[i + 1] - ch[i]) for i in range(len(ch) - 1))
            typical = steps[int(0.99 * len(steps))]
            seam = abs(ch[0] - ch[-1])
            line += f'  ch{c} seam {seam} (99% of steps <= {typical})'
            if seam > typical:
                problems.append(f'channel {c}: seam jump {seam} exceeds the loop\'s usual steps ({typical})')
        else:
            ends = max(abs(ch[0]), abs(ch[-1])) / 32768
            if ends > 0.01:
                problems.append(f'starts or ends at {ends:.3f}, not near silence')
    print(line)
    for p in problems:
        print('   PROBLEM:', p)
    return not problems


def main():
    root = Path(sys.argv[1])
    ok = True
    for resource in effects.EFFECTS:
        ok &= check(root / (resource + '.wav'), 0.1, 1.0, loop=False)
    for resource in tunes.TUNES:
        ok &= check(root / (resource + '.ogg'), 30, 120, loop=True)
    sys.exit(0 if ok else 1)


if __name__ == '__main__':
    main()
