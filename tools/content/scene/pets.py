# SPDX-License-Identifier: MIT
"""List C (Pet). Order is the grid order; append new pets at the end."""

import emoji_items

# (drawing, size, motion, touch box) -- see emoji_items
SPECS = [
    ("cat-face", 170, "wiggle", None),
    ("dog-face", 170, "bounce", None),
    ("rabbit-face", 170, None, None),
    ("hamster", 150, None, None),
    ("front-facing-baby-chick", 140, "bounce", None),
    ("tropical-fish", 160, "swim", None),
    ("unicorn", 190, "bob", None),
    ("penguin", 170, None, None),
    ("turtle", 180, None, None),
    ("frog", 150, None, None),
    ("fox", 160, None, None),
    ("panda", 170, None, None),
    ("pig-face", 160, None, None),
    ("koala", 170, None, None),
    ("owl", 160, None, None),
    ("mouse-face", 140, None, None),
    ("hedgehog", 160, None, None),
    ("parrot", 170, "wiggle", None),
    ("bear", 170, None, None),
    ("lion", 180, None, None),
    ("dolphin", 190, "swim", None),
    ("octopus", 170, "wiggle", None),
    ("cat", 190, None, None),
    ("dog", 190, None, None),
]


def build(out):
    return emoji_items.build(out, "C", SPECS)


def emoji_used():
    return emoji_items.emoji_used(SPECS)
