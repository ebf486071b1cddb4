# SPDX-License-Identifier: MIT
"""Minimal PNG reader (8-bit RGBA, non-interlaced: what rsvg-convert writes)."""

import struct
import zlib


def read_rgba(path):
    """Returns (width, height, rows) with rows a list of bytearrays of RGBA pixels."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat = 8, []
    width = height = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour != 6 or interlace:
                raise ValueError(f"{path}: only 8-bit RGBA non-interlaced PNG is read")
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        ftype = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def alpha_bounds(path, threshold=8):
    """(x0, y0, x1, y1) in pixels of the area whose alpha exceeds threshold, or None."""
    w, h, rows = read_rgba(path)
    xs, ys = [], []
    for y, row in enumerate(rows):
        hit = [x for x in range(w) if row[x * 4 + 3] > threshold]
        if hit:
            ys.append(y)
            xs.extend((hit[0], hit[-1]))
    if not ys:
        return None
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def opaque_fraction(path, threshold=8):
    """Share of pixels whose alpha exceeds threshold (0 for an empty picture)."""
    w, h, rows = read_rgba(path)
    n = sum(1 for row in rows for x in range(w) if row[x * 4 + 3] > threshold)
    return n / float(w * h)
