# SPDX-License-Identifier: MIT
"""How the game stacks and tints a figure's layers, for every picture composed outside the game
(contact sheets, the interface's portraits of the girl)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Which layers a category dresses: (base layer, {companion suffix: layer}).
CATEGORY_LAYERS = {
    'A': ('Eyebrow', {}), 'B': ('EyeBase', {'L': 'EyeLine'}), 'C': ('Mouth', {}), 'D': ('Face', {}),
    'E': ('FaceAdorment', {}),
    'F': ('HairFrontBase', {'L': 'HairFrontLine', 'W': 'HairFrontWhite', 'A': 'HairFrontAcc'}),
    'G': ('HairBackBase', {'L': 'HairBackLine', 'A': 'HairBackAcc'}),
    'H': ('HairAddBase', {'L': 'HairAddLine', 'A': 'HairAddAcc'}),
    'I': ('Shirt', {}), 'J': ('Pants', {}), 'K': ('Pants', {}), 'L': ('PoseBase', {'C': 'PoseLine'}),
    'M': ('Socks', {}), 'N': ('Shoes', {}), 'O': ('Necklace', {}), 'P': ('Earring', {}), 'Q': ('Hat', {}),
    'R': ('Glass', {}), 'S': ('Bag', {}), 'T': ('Wing', {}), 'U': ('Tail', {}),
}
SWITCHED = {'Wing': 1, 'Shoes': 22, 'Shirt': 23, 'Necklace': 27, 'Earring': 35, 'Glass': 36}
# The default figure (Reset): layer switches and the seven items worn.
RESET_SWITCH = {'Earring': 0, 'Glass': 1, 'Wing': 1, 'Shoes': 0, 'Shirt': 1, 'Necklace': 0}
RESET_WEAR = {'J': 0, 'I': 0, 'F': 0, 'D': 0, 'C': 0, 'B': 0, 'A': 0}

with open(os.path.join(HERE, 'layers.json')) as _f:
    LAYERS = json.load(_f)
ORDER_OF = {r['layer']: r['order'] for r in LAYERS}
RANK = {r['layer']: i for i, r in enumerate(LAYERS)}


def order(layer, code, switch):
    """Drawing order of a layer showing item code, with the figure's layer switches."""
    if layer == 'Hat':
        return 37 if code[4:5] == 'U' else 2
    if layer in SWITCHED and switch.get(layer):
        return SWITCHED[layer]
    return ORDER_OF[layer]


def tint(layer, code, cols):
    """The palette colour a layer is multiplied by, or None for pictures in their own colours."""
    if layer in ('Face', 'Body'):
        return cols['skin']
    if layer == 'PoseBase':
        return cols['skin'] if code[4:5] == 'H' else None
    if layer in ('HairFrontBase', 'HairBackBase', 'HairAddBase'):
        return cols['hair']
    if layer in ('HairFrontLine', 'HairBackLine', 'HairAddLine'):
        return cols['hairline']
    if layer == 'EyeBase':
        return cols['eye']
    return None


def pictures(letter, code):
    """(layer, companion suffix) of every picture an item of the category shows."""
    base, comps = CATEGORY_LAYERS[letter]
    out = [(base, '')]
    if not (letter == 'L' and code[4:5] == 'O'):
        out += [(layer, suf) for suf, layer in comps.items()]
    return out
