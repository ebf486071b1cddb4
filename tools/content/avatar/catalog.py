# SPDX-License-Identifier: MIT
"""Avatar items as drawing data, and the palettes. Category modules return lists of Item."""
from figure import *  # noqa: F401,F403


class Item:
    """One catalogue entry: its base picture and the companion pictures named from its prefix.

    parts maps '' (the base) and the companion suffixes 'L', 'W', 'A', 'C' to shape lists, all in
    figure coordinates; every part shares one canvas so companions sit at offset (0, 0).
    context: shapes drawn under (or over, for behind-the-head items) the item on its grid button.
    """

    def __init__(self, code, base, L=None, W=None, A=None, C=None, context=None, context_over=False):
        self.code = code
        self.parts = {'': base}
        for k, v in (('L', L), ('W', W), ('A', A), ('C', C)):
            if v:
                self.parts[k] = v
        self.context = context or []
        self.context_over = context_over


    def mapped(self, fn):
        it = Item(self.code, [], context_over=self.context_over)
        it.parts = {k: mapped(v, fn) for k, v in self.parts.items()}
        it.context = mapped(self.context, fn)
        return it


# Head items are drawn in head coordinates and enlarged about the chin, so the chibi head can be
# resized in one place.
HEAD_SCALE = S(1.2, 1.2, 0, -96)
HEAD_LETTERS = 'ABCDEFGHPQR'


def code(letter, i, mark=''):
    return '%s%03d%s' % (letter, i, mark)


# Palettes. W holds (base, line) per hair colour; entry 0 of each is the default figure's colour.
SKIN = ['#FFE3D2', '#FFD0B4', '#F6C49E', '#E8AC80', '#C98A5E', '#A76A45', '#7E4E33', '#FFE9E6',
        '#F3D9C4', '#5E3A26']
HAIR = [('#A8683F', '#5C3322'), ('#4A3A3C', '#1F1719'), ('#F2CC6E', '#A87A2A'), ('#F7A8C4', '#B8577E'),
        ('#C2A2EE', '#6E4FA8'), ('#8FC8F2', '#3F77A8'), ('#E2643C', '#8E2F17'), ('#F4F1EC', '#9B9196'),
        ('#7FCFA6', '#3B8462'), ('#6E4530', '#36200F'), ('#3B4F8F', '#19224A'), ('#D4A07A', '#8A5B3A'),
        ('#FF9966', '#B2502A'), ('#E8E2F8', '#8D7FB8')]
EYE = ['#7A4A2E', '#3C2A22', '#3F8FD8', '#3FA66A', '#9B64D8', '#E8609A', '#D89A2C', '#7D8A99',
       '#2FA3A0', '#D8443C', '#5C6BD8', '#A8724A']

# Default tints used for grid buttons and contact sheets.
TINT = {
    'skin': SKIN[0], 'hair': HAIR[0][0], 'hairline': HAIR[0][1], 'eye': EYE[0],
}
