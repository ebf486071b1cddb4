#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Contact sheets of the avatar content, composed by the figure's own rules and rasterised
with rsvg-convert: one PNG per category (every item worn on the default figure, with its
grid button) and PNGs of the default, a fully dressed, a mirrored and each posed figure.

Usage: python3 contact_sheet.py --out DIR [--src CONTENT_SRC]
(without --src the generator is run into DIR/src first)
"""
import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

from layering import RESET_SWITCH, RESET_WEAR, pictures  # noqa: E402
import layering  # noqa: E402


class Content:
    def __init__(self, src):
        self.src = src
        self.lists = {}
        for i in range(24):
            letter = chr(ord('A') + i)
            with open(os.path.join(src, 'Data', 'Avatar%s.json' % letter)) as f:
                self.lists[letter] = json.load(f)['Llist']
        with open(os.path.join(src, 'Data', 'AvatarItemCount.json')) as f:
            self.counts = json.load(f)['iItemCount']
        self.rank = layering.RANK
        self.cache = {}

    def svg(self, rel):
        """(width, height, viewBox, inner xml) of a source picture, or None when missing."""
        if rel not in self.cache:
            path = os.path.join(self.src, rel + '.svg')
            if not os.path.exists(path):
                self.cache[rel] = None
            else:
                text = open(path).read()
                m = re.search(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)" viewBox="([^"]+)"[^>]*>(.*)</svg>', text, re.S)
                self.cache[rel] = (float(m.group(1)), float(m.group(2)), m.group(3), m.group(4))
        return self.cache[rel]


def colours(content, skin=0, hair=0, eye=0):
    return {'skin': content.lists['V'][skin]['sCode'], 'hair': content.lists['W'][2 * hair]['sCode'],
            'hairline': content.lists['W'][2 * hair + 1]['sCode'], 'eye': content.lists['X'][eye]['sCode']}


def figure_layers(content, wear, mirror=(), switch=None, cols=None):
    """Layers of a figure as (order, rank, picture, x, y, mirrored, tint), the way the game puts them.

    wear: letter -> entry index; mirror: letters worn mirrored; switch: layer switch flags.
    """
    switch = dict(RESET_SWITCH if switch is None else switch)
    cols = cols or colours(content)
    out = []

    def order(layer, code=''):
        return layering.order(layer, code, switch)

    def tint(layer, code):
        return layering.tint(layer, code, cols)

    body = 'Images/Avatar/Body2' if 'L' in wear else 'Images/Avatar/Body1'
    out.append((order('Body'), content.rank['Body'], body, 0, 0, False, cols['skin']))
    for letter, idx in wear.items():
        if idx >= len(content.lists[letter]):
            continue  # a list shorter than asked for (while authoring)
        e = content.lists[letter][idx]
        c = e['sCode']
        m = letter in mirror
        x, y = (-e['iXPosition'] if m else e['iXPosition']), e['iYPosition']
        pics = [(layer, 'Images/Avatar/%s/%s' % (letter, c if suf == '' else c[:4] + suf))
                for layer, suf in pictures(letter, c)]
        for layer, pic in pics:
            # Companions are children of the base layer: same position and mirror; their own order.
            out.append((order(layer, c), content.rank[layer], pic, x, y, m, tint(layer, c)))
    return sorted(out, key=lambda t: (t[0], t[1]))


_uid = [0]


def place(content, pic, x, y, mirrored, tint, filters):
    s = content.svg(pic)
    if s is None:
        return ''
    w, h, vb, inner = s
    _uid[0] += 1
    p = 'u%d_' % _uid[0]
    inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), inner)
    inner = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (p, m.group(1)), inner)
    attr = ''
    if tint:
        fid = 'tint' + tint.lstrip('#')
        if fid not in filters:
            r, g, b = (int(tint[i:i + 2], 16) / 255 for i in (1, 3, 5))
            filters[fid] = ('<filter id="%s" filterUnits="userSpaceOnUse" x="-2000" y="-2000" width="4000" '
                            'height="4000" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                            'values="%.4f 0 0 0 0 0 %.4f 0 0 0 0 0 %.4f 0 0 0 0 0 1 0"/></filter>' % (fid, r, g, b))
        attr = ' filter="url(#%s)"' % fid
    # Node at (x, y) with y up; the picture is centred on it and mirrored about its own centre.
    tr = 'translate(%g %g)%s' % (x, -y, ' scale(-1 1)' if mirrored else '')
    return ('<g transform="%s"%s><svg x="%g" y="%g" width="%g" height="%g" viewBox="%s" overflow="visible">%s'
            '</svg></g>' % (tr, attr, -w / 2, -h / 2, w, h, vb, inner))


def figure_xml(content, layers, filters):
    return '\n'.join(place(content, pic, x, y, m, t, filters) for _, _, pic, x, y, m, t in layers)


def button_xml(content, letter, i):
    s = content.svg('ClothesButtons/Avatar/%s/%03d' % (letter, i))
    w, h, vb, inner = s
    _uid[0] += 1
    p = 'b%d_' % _uid[0]
    inner = re.sub(r'id="([^"]+)"', lambda m: 'id="%s%s"' % (p, m.group(1)), inner)
    inner = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s%s)' % (p, m.group(1)), inner)
    return '<svg width="%g" height="%g" viewBox="%s">%s</svg>' % (w, h, vb, inner), w, h


_jobs = []


def render(svg_text, png, scale=1.0):
    """Queues a sheet; flush() rasterises the queue in parallel."""
    _jobs.append((svg_text, png, scale))


def _render_now(job):
    svg_text, png, scale = job
    tmp = png[:-4] + '.svg'
    with open(tmp, 'w') as f:
        f.write(svg_text)
    subprocess.run(['rsvg-convert', '-z', str(scale), '-o', png, tmp], check=True)
    os.remove(tmp)


def flush():
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        list(pool.map(_render_now, _jobs))
    _jobs.clear()


def buttons_sheet(content, png):
    """Every item button of the wearable categories at its size in the game (about 100 px),
    on the grid's own button background, as a child scans them."""
    cell, cols = 112, 12
    parts, y = [], 10
    for i in range(21):
        letter = chr(ord('A') + i)
        n = content.counts[i]
        parts.append('<text x="8" y="%d" font-family="sans-serif" font-size="20" fill="#553344">%s</text>'
                     % (y + 24, letter))
        for k in range(n):
            x0, y0 = 40 + (k % cols) * cell, y + (k // cols) * cell
            b, bw, bh = button_xml(content, letter, k)
            parts.append('<rect x="%d" y="%d" width="100" height="100" rx="18" fill="#FFFFFF" stroke="#F2C9DA" '
                         'stroke-width="3"/>' % (x0, y0))
            parts.append('<g transform="translate(%g %g)">%s</g>' % (x0, y0, b))
        y += ((n + cols - 1) // cols) * cell + 8
    render(doc(40 + cols * cell, y + 10, ''.join(parts), {}, '#FFF8FB'), png)


def doc(w, h, body, filters, bg='#FFFFFF'):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<defs>%s</defs><rect width="100%%" height="100%%" fill="%s"/>%s</svg>'
            % (w, h, w, h, ''.join(filters.values()), bg, body))


FULL_VIEW = (-300, -540, 600, 980)
HEAD_VIEW = (-260, -560, 520, 580)
HEAD_LETTERS = 'ABCDEFPR'   # H pieces hang far below the head: full view


def figure_cell(content, wear, view, x0, y0, w, h, filters, mirror=(), switch=None, cols=None):
    layers = figure_layers(content, wear, mirror, switch, cols)
    vx, vy, vw, vh = view
    return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g">%s</svg>'
            % (x0, y0, w, h, vx, vy, vw, vh, figure_xml(content, layers, filters)))


def category_sheet(content, letter, png):
    filters = {}
    n = content.counts[ord(letter) - ord('A')]
    palette = letter in 'VWX'
    view = HEAD_VIEW if letter in HEAD_LETTERS else FULL_VIEW
    cw = 300
    ch = int(cw * view[3] / view[2]) + 130
    cols = 5
    rows = (n + cols - 1) // cols
    W, H = cols * cw, rows * ch + 50
    parts = ['<text x="12" y="34" font-family="sans-serif" font-size="26" fill="#553344">Avatar %s: %d buttons</text>'
             % (letter, n)]
    for i in range(n):
        x0, y0 = (i % cols) * cw, 50 + (i // cols) * ch
        wear = dict(RESET_WEAR)
        kw = {}
        if palette:
            kw['cols'] = colours(content, **{{'V': 'skin', 'W': 'hair', 'X': 'eye'}[letter]: i})
            code = ' '.join(content.lists[letter][j]['sCode'] for j in ((2 * i, 2 * i + 1) if letter == 'W' else (i,)))
        else:
            if letter in 'JK':
                wear.pop('J')
            wear[letter] = i
            code = content.lists[letter][i]['sCode']
            if letter == 'T':
                kw['switch'] = dict(RESET_SWITCH, Wing=0)
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#FBF7FA" stroke="#E8DCE4"/>' % (x0 + 4, y0 + 4, cw - 8, ch - 8))
        parts.append(figure_cell(content, wear, view, x0 + 4, y0 + 4, cw - 8, ch - 130, filters, **kw))
        b, bw, bh = button_xml(content, letter, i)
        parts.append('<g transform="translate(%g %g)">%s</g>' % (x0 + 14, y0 + ch - 118, b))
        parts.append('<text x="%d" y="%d" font-family="sans-serif" font-size="%d" fill="#553344">%d  %s</text>'
                     % (x0 + 130 if not palette else x0 + 90, y0 + ch - 60, 22 if len(code) < 12 else 17, i, code))
    render(doc(W, H, ''.join(parts), filters), png)


def dressed_wear(content):
    """One item of every category at once (a pleasing, varied pick)."""
    pick = {'A': 0, 'B': 1, 'C': 1, 'D': 0, 'E': 0, 'F': 3, 'G': 2, 'H': 0, 'I': 3, 'K': 1, 'L': 3,
            'M': 1, 'N': 0, 'O': 1, 'P': 1, 'Q': 0, 'R': 0, 'S': 0, 'T': 0, 'U': 0}
    return {k: min(v, len(content.lists[k]) - 1) for k, v in pick.items()}


def figure_sheet(content, wear, png, mirror=(), switch=None, cols=None, scale=1.0):
    filters = {}
    vx, vy, vw, vh = FULL_VIEW
    body = figure_cell(content, wear, FULL_VIEW, 0, 0, vw, vh, filters, mirror, switch, cols)
    render(doc(vw, vh, body, filters, '#FFF8FB'), png, scale)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    ap.add_argument('--src')
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    src = a.src
    if not src:
        src = os.path.join(a.out, 'src')
        subprocess.run([sys.executable, os.path.join(HERE, 'generate.py'), '--out', src], check=True, cwd=HERE)
    content = Content(src)
    buttons_sheet(content, os.path.join(a.out, 'buttons.png'))
    for i in range(24):
        letter = chr(ord('A') + i)
        category_sheet(content, letter, os.path.join(a.out, 'category_%s.png' % letter))
    figure_sheet(content, dict(RESET_WEAR), os.path.join(a.out, 'figure_default.png'))
    d = dressed_wear(content)
    sw = dict(RESET_SWITCH, Wing=0)
    figure_sheet(content, d, os.path.join(a.out, 'figure_dressed.png'), switch=sw)
    figure_sheet(content, d, os.path.join(a.out, 'figure_dressed_mirrored.png'), mirror=tuple(d), switch=sw)
    for i in range(len(content.lists['L'])):
        figure_sheet(content, dict(RESET_WEAR, L=i), os.path.join(a.out, 'figure_pose_%02d.png' % i), scale=0.6)
    flush()
    print('contact sheets written to', a.out)


if __name__ == '__main__':
    main()
