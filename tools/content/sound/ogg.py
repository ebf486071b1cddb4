# SPDX-License-Identifier: MIT
"""Gives an Ogg file a fixed stream serial number, so that the same sound makes the same bytes.

Encoders pick the serial at random; it only has to differ between streams of one file.
"""

import struct

SERIAL = 0x506F6D77


def _crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else r << 1
        table.append(r & 0xFFFFFFFF)
    return table


_TABLE = _crc_table()


def crc(data):
    c = 0
    for b in data:
        c = ((c << 8) & 0xFFFFFFFF) ^ _TABLE[((c >> 24) ^ b) & 0xFF]
    return c


def fix_serial(path, serial=SERIAL):
    data = bytearray(open(path, 'rb').read())
    pos = 0
    while pos < len(data):
        if data[pos:pos + 4] != b'OggS':
            raise ValueError(f'{path}: no Ogg page at byte {pos}')
        segs = data[pos + 26]
        length = 27 + segs + sum(data[pos + 27:pos + 27 + segs])
        struct.pack_into('<I', data, pos + 14, serial)
        struct.pack_into('<I', data, pos + 22, 0)
        struct.pack_into('<I', data, pos + 22, crc(data[pos:pos + length]))
        pos += length
    open(path, 'wb').write(bytes(data))
