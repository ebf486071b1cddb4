# SPDX-License-Identifier: MIT
"""List B (Etc): loose items. Order is the grid order; append new items at the end
so saved scenes keep finding their items by code.

Sizes keep things in proportion to each other and to the girl, who stands about 360 units tall
in the scene: a house or a castle is taller than she is, a teddy reaches her waist, fruit fits
her hand. Small things stay at least about 60 units so a finger can still grab them."""

import emoji_items

# (drawing, size, motion, touch box) -- see emoji_items
SPECS = [
    ("tulip", 100, None, None),
    ("sunflower", 150, None, None),
    ("cherry-blossom", 90, None, None),
    ("hibiscus", 90, None, None),
    ("rose", 90, None, None),
    ("blossom", 80, None, None),
    ("bouquet", 120, None, None),
    ("deciduous-tree", 320, None, None),
    ("evergreen-tree", 320, None, None),
    ("palm-tree", 330, None, None),
    ("cactus", 150, None, None),
    ("mushroom", 80, None, None),
    ("four-leaf-clover", 64, None, None),
    ("sun-with-face", 180, "wiggle", None),
    ("rainbow-arch", 360, None, None),
    ("cloud", 220, None, None),
    ("crescent-moon", 150, None, None),
    ("star", 100, "twinkle", None),
    ("glowing-star", 100, None, None),
    ("sparkles", 100, "twinkle", None),
    ("red-heart", 90, "pulse", None),
    ("sparkling-heart", 90, None, None),
    ("balloon", 150, "bob", (0.9, 0.62, 0.08, 0.18)),
    ("birthday-cake", 130, None, None),
    ("wrapped-gift", 110, None, None),
    ("party-popper", 100, None, None),
    ("teddy-bear", 110, None, None),
    ("kite", 150, None, None),
    ("soccer-ball", 72, None, None),
    ("crown", 90, None, None),
    ("ribbon", 80, None, None),
    ("soft-ice-cream", 90, None, None),
    ("doughnut", 70, None, None),
    ("lollipop", 90, None, None),
    ("strawberry", 60, None, None),
    ("cupcake", 80, None, None),
    ("red-apple", 64, None, None),
    ("cookie", 64, None, None),
    ("house", 360, None, None),
    ("couch-and-lamp", 280, None, None),
    ("chair", 170, None, None),
    ("bed", 260, None, None),
    ("potted-plant", 120, None, None),
    ("snowman", 240, None, None),
    ("umbrella", 170, None, None),
    ("gem-stone", 70, None, None),
    ("magic-wand", 100, "wiggle", None),
    ("bubbles", 120, "bob", None),
    ("musical-notes", 100, "bounce", None),
    ("butterfly", 90, "flap", None),
    ("castle", 400, None, None),
    ("carousel-horse", 210, None, None),
    ("rocket", 220, None, None),
    ("watermelon", 100, None, None),
    ("tent", 300, None, None),
    ("yo-yo", 70, None, None),
]


def build(out):
    return emoji_items.build(out, "B", SPECS)


def emoji_used():
    return emoji_items.emoji_used(SPECS)
