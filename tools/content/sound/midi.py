# SPDX-License-Identifier: MIT
"""A minimal Standard MIDI File (format 1) writer."""

import struct

TICKS = 480   # per beat


def _var(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []   # (tick, order, bytes); note-offs sort before note-ons at one tick

    def add(self, tick, data, order=1):
        self.events.append((int(tick), order, bytes(data)))

    def note(self, channel, pitch, start, length, velocity):
        """start and length in ticks."""
        self.add(start, [0x90 | channel, pitch, velocity])
        self.add(start + length, [0x80 | channel, pitch, 0], order=0)

    def encode(self, end_tick):
        body, last = b'', 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += _var(tick - last) + data
            last = tick
        body += _var(max(0, end_tick - last)) + b'\xff\x2f\x00'
        return b'MTrk' + struct.pack('>I', len(body)) + body


def write(path, tracks, end_tick):
    data = b'MThd' + struct.pack('>IHHH', 6, 1, len(tracks), TICKS)
    data += b''.join(t.encode(end_tick) for t in tracks)
    with open(path, 'wb') as f:
        f.write(data)
