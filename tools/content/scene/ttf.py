# SPDX-License-Identifier: MIT
"""Reads glyph outlines of a TrueType font and turns text into SVG paths.

Lettering is stored as outlines, not <text>, so the baked pictures do not
depend on which fonts the baking machine's fontconfig finds.
Only what the stickers need: cmap format 4, simple and composite glyphs,
advance widths (no kerning, no shaping).
"""

import struct

import svgkit


class Font:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        n = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        head = self.tables["head"][0]
        self.units_per_em = struct.unpack(">H", self.data[head + 18:head + 20])[0]
        self.long_loca = struct.unpack(">h", self.data[head + 50:head + 52])[0] == 1
        hhea = self.tables["hhea"][0]
        self.ascent, self.descent = struct.unpack(">hh", self.data[hhea + 4:hhea + 8])
        self.num_hmetrics = struct.unpack(">H", self.data[hhea + 34:hhea + 36])[0]
        self.cmap = self._read_cmap()

    def _u16(self, off):
        return struct.unpack(">H", self.data[off:off + 2])[0]

    def _read_cmap(self):
        base = self.tables["cmap"][0]
        count = self._u16(base + 2)
        sub = None
        for i in range(count):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            if pid == 3 and eid == 1 and self._u16(base + off) == 4:
                sub = base + off
        if sub is None:
            raise ValueError("font has no Unicode BMP cmap (format 4)")
        segs = self._u16(sub + 6) // 2
        ends = sub + 14
        starts = ends + 2 * segs + 2
        deltas = starts + 2 * segs
        ranges = deltas + 2 * segs
        cmap = {}
        for s in range(segs):
            end, start = self._u16(ends + 2 * s), self._u16(starts + 2 * s)
            delta = struct.unpack(">h", self.data[deltas + 2 * s:deltas + 2 * s + 2])[0]
            roff = self._u16(ranges + 2 * s)
            for c in range(start, min(end, 0x2FFF) + 1):
                if roff == 0:
                    g = (c + delta) & 0xFFFF
                else:
                    g = self._u16(ranges + 2 * s + roff + 2 * (c - start))
                    g = (g + delta) & 0xFFFF if g else 0
                cmap[c] = g
        return cmap

    def advance(self, glyph):
        hmtx = self.tables["hmtx"][0]
        i = min(glyph, self.num_hmetrics - 1)
        return self._u16(hmtx + 4 * i)

    def _glyph_range(self, glyph):
        loca = self.tables["loca"][0]
        if self.long_loca:
            a, b = struct.unpack(">II", self.data[loca + 4 * glyph:loca + 4 * glyph + 8])
        else:
            a, b = (2 * v for v in struct.unpack(">HH", self.data[loca + 2 * glyph:loca + 2 * glyph + 4]))
        glyf = self.tables["glyf"][0]
        return glyf + a, b - a

    def contours(self, glyph):
        """List of contours, each a list of (x, y, on_curve) in font units (y up)."""
        off, length = self._glyph_range(glyph)
        if length == 0:
            return []
        ncont = struct.unpack(">h", self.data[off:off + 2])[0]
        if ncont < 0:
            return self._composite(off + 10)
        p = off + 10
        ends = [self._u16(p + 2 * i) for i in range(ncont)]
        p += 2 * ncont
        p += 2 + self._u16(p)  # skip instructions
        npts = ends[-1] + 1
        flags = []
        while len(flags) < npts:
            f = self.data[p]
            p += 1
            flags.append(f)
            if f & 8:
                flags.extend([f] * self.data[p])
                p += 1
        coords = []
        for short, same in ((2, 16), (4, 32)):
            v, vals = 0, []
            for f in flags:
                if f & short:
                    d = self.data[p]
                    p += 1
                    v += d if f & same else -d
                elif not f & same:
                    v += struct.unpack(">h", self.data[p:p + 2])[0]
                    p += 2
                vals.append(v)
            coords.append(vals)
        pts = [(coords[0][i], coords[1][i], bool(flags[i] & 1)) for i in range(npts)]
        out, start = [], 0
        for e in ends:
            out.append(pts[start:e + 1])
            start = e + 1
        return out

    def _composite(self, p):
        result = []
        while True:
            flags, glyph = struct.unpack(">HH", self.data[p:p + 4])
            p += 4
            if flags & 1:
                dx, dy = struct.unpack(">hh", self.data[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", self.data[p:p + 2])
                p += 2
            if flags & 8:
                p += 2
            elif flags & 0x40:
                p += 4
            elif flags & 0x80:
                p += 8
            for c in self.contours(glyph):
                result.append([(x + dx, y + dy, on) for x, y, on in c])
            if not flags & 0x20:
                return result

    def glyph(self, char):
        return self.cmap.get(ord(char), 0)


def contour_path(contour, scale, ox, oy):
    """SVG path data of one quadratic contour; (ox, oy) is the baseline origin, y flipped."""
    pts = [(ox + x * scale, oy - y * scale, on) for x, y, on in contour]
    if not pts:
        return ""
    # Start on an on-curve point (or the midpoint of two off-curve ones).
    if not pts[0][2]:
        if pts[-1][2]:
            pts = pts[-1:] + pts[:-1]
        else:
            mid = ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2, True)
            pts = [mid] + pts
    n = svgkit.num
    d = [f"M{n(pts[0][0])} {n(pts[0][1])}"]
    i, count = 1, len(pts)
    while i <= count:
        x, y, on = pts[i % count]
        if on:
            d.append(f"L{n(x)} {n(y)}")
            i += 1
            continue
        nx, ny, non = pts[(i + 1) % count]
        if non:
            d.append(f"Q{n(x)} {n(y)} {n(nx)} {n(ny)}")
            i += 2
        else:
            mx, my = (x + nx) / 2, (y + ny) / 2
            d.append(f"Q{n(x)} {n(y)} {n(mx)} {n(my)}")
            i += 1
    return "".join(d) + "Z"


def text_width(font, text, size, spacing=0.0):
    scale = size / font.units_per_em
    return sum(font.advance(font.glyph(c)) * scale + spacing for c in text) - spacing


def letters(font, text, size, x, baseline, spacing=0.0):
    """One (path data, centre x, advance) per visible letter, laid out from x."""
    scale = size / font.units_per_em
    out = []
    for c in text:
        g = font.glyph(c)
        adv = font.advance(g) * scale
        d = "".join(contour_path(ct, scale, x, baseline) for ct in font.contours(g))
        if d:
            out.append((d, x + adv / 2, adv))
        x += adv + spacing
    return out
