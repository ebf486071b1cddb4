# SPDX-License-Identifier: MIT
"""Lists whose entries are single emoji drawings: loose items (B) and pets (C).

A definition is (drawing, size, motion, box):
- size: the longer side of the placed picture in scene units;
- motion: None for a still picture, else a motion name of anim.MOTIONS;
- box: None, or (width share, height share, x offset share, y offset share)
  of the drawing's area giving the touch box, for shapes whose grabbable
  part is not their whole box (a balloon's string).
"""

import os

import anim
import buttons
import catalogue
import emoji
import svgkit

STILL_ROOM = 0.03  # keeps antialiased edges off the picture border
TOUCH_SHARE = 0.86  # touch box a little inside the visible shape


def _rect(definition):
    name, size, motion, _ = definition
    a = emoji.aspect(name)
    w, h = (size, size / a) if a >= 1 else (size * a, size)
    return catalogue.even(w), catalogue.even(h)


def _room(motion):
    return anim.room(motion) if motion else STILL_ROOM


def _drawing(name, w, h, motion, transform=None):
    p = _room(motion)
    return emoji.fit(name, w * p, h * p, w * (1 - 2 * p), h * (1 - 2 * p), transform=transform)


def entry(letter, position, definition):
    name, _, motion, box = definition
    w, h = _rect(definition)
    p = _room(motion)
    dw, dh = w * (1 - 2 * p), h * (1 - 2 * p)
    fx, fy, ox, oy = box or (TOUCH_SHARE, TOUCH_SHARE, 0, 0)
    x, y = catalogue.start_position(position, letter, (w, h))
    return catalogue.entry(catalogue.code(letter, position, "1" if motion else "0"), w, h,
                           catalogue.even(dw * fx), catalogue.even(dh * fy), dw * ox, dh * oy, x, y)


def build(out, letter, specs):
    """Writes pictures, animations and buttons of the list; returns its entries."""
    entries = []
    for position, definition in enumerate(specs):
        name, _, motion, _ = definition
        e = entry(letter, position, definition)
        w, h = e["iWidth"], e["iHeight"]
        code = e["sCode"]
        if motion:
            frames = []
            for i in range(anim.frame_count(motion)):
                svgkit.reset_ids()
                t = anim.transform(motion, i, w, h)
                frames.append(svgkit.document(w, h, _drawing(name, w, h, motion, t)))
            anim.write(out, letter, code, frames)
        else:
            svgkit.reset_ids()
            svgkit.write(os.path.join(out, f"Atlas/{letter}.atlas/{code}.svg"),
                         svgkit.document(w, h, _drawing(name, w, h, None)))
        buttons.write(out, letter, position, lambda x, y, bw, bh, n=name: emoji.fit(n, x, y, bw, bh))
        entries.append(e)
    return entries


def emoji_used(specs):
    return [s[0] for s in specs]
