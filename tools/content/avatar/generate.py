#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the avatar content sources: item and body SVGs, grid buttons and catalogue data.

Usage: python3 generate.py --out <content-src>
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalog import *  # noqa: E402,F401,F403
import buttons  # noqa: E402
from wardrobe import wearables  # noqa: E402

LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWX'


def item_canvas(item):
    """One canvas for the item and its companions, centred on whole figure units."""
    return canvas_around(bbox([s for part in item.parts.values() for s in part]))


def write_json_list(path, entries):
    lines = ['  ' + json.dumps(e) for e in entries]
    with open(path, 'w') as f:
        f.write('{"Llist": [\n' + ',\n'.join(lines) + '\n]}\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    out = ap.parse_args().out
    img = os.path.join(out, 'Images', 'Avatar')
    data = os.path.join(out, 'Data')
    os.makedirs(data, exist_ok=True)
    counts = []

    lists = wearables()
    for letter in HEAD_LETTERS:
        lists[letter] = [it.mapped(HEAD_SCALE) for it in lists[letter]]
    for letter in LETTERS[:21]:
        entries = []
        for i, item in enumerate(lists[letter]):
            assert item.code[:4] == code(letter, i), item.code
            canvas, (cx, cy) = item_canvas(item)
            idp = item.code.lower() + '_'
            for suf, shapes in item.parts.items():
                name = item.code if suf == '' else item.code[:4] + suf
                write_svg(os.path.join(img, letter, name + '.svg'), shapes, canvas, idp + suf)
            write_svg(os.path.join(out, 'ClothesButtons', 'Avatar', letter, '%03d.svg' % i),
                      buttons.item_button(letter, item), buttons.BUTTON_CANVAS, idp + 'b')
            # Data positions are y-up; drawings are y-down.
            entries.append({'iNumber': i, 'sCode': item.code, 'iXPosition': cx, 'iYPosition': -cy})
        write_json_list(os.path.join(data, 'Avatar%s.json' % letter), entries)
        counts.append(len(entries))

    write_svg(os.path.join(img, 'Body1.svg'), body(True), BODY_CANVAS, 'body1_')
    write_svg(os.path.join(img, 'Body2.svg'), body(False), BODY_CANVAS, 'body2_')

    palettes = {'V': [(c,) for c in SKIN], 'W': HAIR, 'X': [(c,) for c in EYE]}
    for letter, colours in palettes.items():
        entries = []
        for i, cs in enumerate(colours):
            for c in cs:
                entries.append({'iNumber': len(entries), 'sCode': c, 'iXPosition': 0, 'iYPosition': 0})
            sw = buttons.swatch(cs[0], cs[1] if len(cs) > 1 else None)
            write_svg(os.path.join(out, 'ClothesButtons', 'Avatar', letter, '%03d.svg' % i),
                      sw, buttons.SWATCH_CANVAS, 'sw')
        write_json_list(os.path.join(data, 'Avatar%s.json' % letter), entries)
        counts.append(len(colours))

    with open(os.path.join(data, 'AvatarItemCount.json'), 'w') as f:
        f.write(json.dumps({'iItemCount': counts}) + '\n')
    with open(os.path.join(img, 'bake.json'), 'w') as f:
        f.write(json.dumps({'unitsScale': 100}) + '\n')


if __name__ == '__main__':
    main()
