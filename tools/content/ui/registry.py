# SPDX-License-Identifier: MIT
"""The list of every picture this generator writes, with what the README says about it."""

from dataclasses import dataclass
from typing import Callable

from svg import Doc


@dataclass
class Entry:
    path: str          # resource path without extension, e.g. "Atlas/UI.atlas/066" or "UI/Title_0"
    w: float           # size in layout units of the 720x1280 reference screen
    h: float
    meaning: str
    screen: str        # which screens or windows use it
    draw: Callable     # draw(doc) -> fragment string
    group: str = ""    # README section

    @property
    def name(self):
        return self.path.rsplit("/", 1)[-1]

    @property
    def in_atlas(self):
        return self.path.startswith("Atlas/UI.atlas/")

    def svg(self):
        d = Doc(self.w, self.h)
        d.add(self.draw(d))
        return d.svg()
