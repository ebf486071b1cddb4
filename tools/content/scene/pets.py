# SPDX-License-Identifier: MIT
"""List C (Pet). Order is the grid order; append new pets at the end.

Every pet is a whole animal ("pet-" drawings are ours, animals.py), sized beside the girl, who
stands about 360 units tall in the scene: a cat about a third of her, a hamster a quarter."""

import emoji_items

# (drawing, size, motion, touch box) -- see emoji_items
SPECS = [
    ("pet-cat", 130, "wiggle", None),
    ("pet-dog", 140, "bounce", None),
    ("pet-rabbit", 140, None, None),
    ("pet-hamster", 90, None, None),
    ("front-facing-baby-chick", 80, "bounce", None),
    ("tropical-fish", 100, "swim", None),
    ("pet-unicorn", 170, "bob", None),
    ("penguin", 130, None, None),
    ("turtle", 120, None, None),
    ("pet-frog", 100, None, None),
    ("pet-fox", 140, None, None),
    ("pet-panda", 150, None, None),
    ("pet-pig", 130, None, None),
    ("pet-koala", 130, None, None),
    ("owl", 110, None, None),
    ("pet-mouse", 90, None, None),
    ("hedgehog", 100, None, None),
    ("parrot", 120, "wiggle", None),
    ("pet-bear", 150, None, None),
    ("pet-lion", 160, None, None),
    ("dolphin", 170, "swim", None),
    ("octopus", 130, "wiggle", None),
    ("cat", 150, None, None),
    ("dog", 160, None, None),
]


def build(out):
    return emoji_items.build(out, "C", SPECS)


def emoji_used():
    return emoji_items.emoji_used(SPECS)
