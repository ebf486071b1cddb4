# SPDX-License-Identifier: MIT
"""List B (Etc): loose items. Order is the grid order; append new items at the end
so saved scenes keep finding their items by code."""

import emoji_items

# (drawing, size, motion, touch box) -- see emoji_items
SPECS = [
    ("tulip", 150, None, None),
    ("sunflower", 170, None, None),
    ("cherry-blossom", 130, None, None),
    ("hibiscus", 140, None, None),
    ("rose", 150, None, None),
    ("blossom", 130, None, None),
    ("bouquet", 170, None, None),
    ("deciduous-tree", 220, None, None),
    ("evergreen-tree", 220, None, None),
    ("palm-tree", 220, None, None),
    ("cactus", 170, None, None),
    ("mushroom", 130, None, None),
    ("four-leaf-clover", 120, None, None),
    ("sun-with-face", 180, "wiggle", None),
    ("rainbow", 220, None, None),
    ("cloud", 200, None, None),
    ("crescent-moon", 150, None, None),
    ("star", 140, "twinkle", None),
    ("glowing-star", 140, None, None),
    ("sparkles", 130, "twinkle", None),
    ("red-heart", 140, "pulse", None),
    ("sparkling-heart", 140, None, None),
    ("balloon", 180, "bob", (0.9, 0.62, 0.08, 0.18)),
    ("birthday-cake", 180, None, None),
    ("wrapped-gift", 160, None, None),
    ("party-popper", 150, None, None),
    ("teddy-bear", 180, None, None),
    ("kite", 190, None, None),
    ("soccer-ball", 120, None, None),
    ("crown", 150, None, None),
    ("ribbon", 140, None, None),
    ("soft-ice-cream", 150, None, None),
    ("doughnut", 120, None, None),
    ("lollipop", 150, None, None),
    ("strawberry", 110, None, None),
    ("cupcake", 130, None, None),
    ("red-apple", 110, None, None),
    ("cookie", 110, None, None),
    ("house", 220, None, None),
    ("couch-and-lamp", 220, None, None),
    ("chair", 160, None, None),
    ("bed", 220, None, None),
    ("potted-plant", 150, None, None),
    ("snowman", 180, None, None),
    ("umbrella", 180, None, None),
    ("gem-stone", 120, None, None),
    ("magic-wand", 150, "wiggle", None),
    ("bubbles", 150, "bob", None),
    ("musical-notes", 150, "bounce", None),
    ("butterfly", 150, "flap", None),
    ("castle", 220, None, None),
    ("carousel-horse", 190, None, None),
    ("rocket", 180, None, None),
    ("watermelon", 130, None, None),
    ("tent", 210, None, None),
    ("yo-yo", 130, None, None),
]


def build(out):
    return emoji_items.build(out, "B", SPECS)


def emoji_used():
    return emoji_items.emoji_used(SPECS)
