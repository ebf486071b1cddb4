# SPDX-License-Identifier: MIT
"""List F (Background): plain colours, full scenes, patterns and animated scenes.

Still and animated backgrounds are drawn tiled. Scenes are exactly the scene
area (720 x 810) and wrap left to right (hills are periodic, decorations near
an edge are repeated on the other side), so a wider view shows no seam;
patterns are small tiles that wrap both ways and divide the scene area.
"""

import math
import os

import anim
import buttons
import catalogue
import emoji
import shapes
import svgkit

W, H = catalogue.SCENE_W, catalogue.SCENE_H
n = svgkit.num


# ---- drawing helpers ---------------------------------------------------------

def sky(top, bottom, height=H, gid=None):
    gid = gid or svgkit.fresh_id("sky")
    return (f'<defs><linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{W}" height="{n(height)}" fill="url(#{gid})"/>')


def hills(base, waves, colour, bottom=H):
    """Ground whose top edge is base + sum of sines with whole periods over the
    width, so it joins itself at the left and right edges."""
    pts = []
    for i in range(0, 73):
        x = W * i / 72
        y = base + sum(a * math.sin(2 * math.pi * k * x / W + p) for k, a, p in waves)
        pts.append(f"{n(x)} {n(y)}")
    colour = emoji.pastel(colour)
    # The outline runs along the top edge only, so tiles join without a seam at the sides.
    edge = emoji.outline_of(colour)
    return (f'<path d="M0 {bottom} L' + " L".join(pts) + f' L{W} {bottom} Z" fill="{colour}"/>'
            f'<path d="M-4 {pts[0].split()[1]} L' + " L".join(pts) + f' L{W + 4} {pts[-1].split()[1]}" fill="none" '
            f'stroke="{edge}" stroke-width="3.4" stroke-linejoin="round" opacity="0.8"/>'
            # a soft light just under the edge, as on the girl's clothes
            f'<path d="M-4 {n(float(pts[0].split()[1]) + 7)} L' + " L".join(f"{p.split()[0]} {n(float(p.split()[1]) + 7)}" for p in pts) +
            f' L{W + 4} {n(float(pts[-1].split()[1]) + 7)}" fill="none" stroke="#FFFFFF" stroke-width="6" '
            f'stroke-linecap="round" opacity="0.22"/>')


def put(name, x, y, size, rotate=0.0, flip=False):
    """An emoji centred at (x, y); repeated one width over when it crosses an edge."""
    out = emoji.at(name, x, y, size, rotate, flip)
    if x - size / 2 < 0:
        out += emoji.at(name, x + W, y, size, rotate, flip)
    if x + size / 2 > W:
        out += emoji.at(name, x - W, y, size, rotate, flip)
    return out


def circle_wrapped(x, y, r, fill, extra=""):
    out = f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r)}" fill="{fill}"{extra}/>'
    for dx in (-W, W):
        if 0 <= x + dx + r and x + dx - r <= W:
            out += f'<circle cx="{n(x + dx)}" cy="{n(y)}" r="{n(r)}" fill="{fill}"{extra}/>'
    return out


def soft_cloud(x, y, s, fill="#FFFFFF", opacity=0.95):
    """A puffy cloud: one outlined silhouette of overlapping puffs, repeated across an edge."""
    parts = [(0, 0, 1.0), (-0.9, 0.25, 0.7), (0.9, 0.25, 0.75), (-0.35, -0.35, 0.75), (0.45, -0.3, 0.65)]
    puffs = [f'<ellipse cx="{n(x + dx * s)}" cy="{n(y + dy * s)}" rx="{n(r * s)}" ry="{n(r * s * 0.85)}"/>'
             for dx, dy, r in parts]
    puffs.append(f'<rect x="{n(x - 1.45 * s)}" y="{n(y + 0.1 * s)}" width="{n(2.9 * s)}" height="{n(0.75 * s)}" '
                 f'rx="{n(0.37 * s)}"/>')  # a flat underside
    g = f'<g opacity="{opacity}">{shapes.group_outlined(puffs, fill, line=max(1.6, s * 0.06))}</g>'
    if x - 1.7 * s < 0:
        g += f'<g transform="translate({W} 0)">{g}</g>'
    if x + 1.7 * s > W:
        g += f'<g transform="translate({-W} 0)">{g}</g>'
    return g


def rng(seed):
    """Small deterministic generator (same pictures on every machine)."""
    state = [seed * 2654435761 % 4294967296 or 1]

    def next_():
        state[0] = (1103515245 * state[0] + 12345) % 2147483648
        return state[0] / 2147483648.0
    return next_


# ---- scenes --------------------------------------------------------------------

def _soft_hill(base, waves, fill, edge):
    """A pale meadow hill in its own given colours (no pastel shift): a periodic top edge, so the
    picture joins itself when drawn tiled, outlined along the top only."""
    pts = []
    for i in range(0, 73):
        x = W * i / 72
        y = base + sum(a * math.sin(2 * math.pi * k * x / W + p) for k, a, p in waves)
        pts.append(f"{n(x)} {n(y)}")
    return (f'<path d="M0 {H} L' + " L".join(pts) + f' L{W} {H} Z" fill="{fill}"/>'
            f'<path d="M-4 {pts[0].split()[1]} L' + " L".join(pts) + f' L{W + 4} {pts[-1].split()[1]}" fill="none" '
            f'stroke="{edge}" stroke-width="3.4" stroke-linejoin="round"/>')


def _little_flower(x, y, r, fill):
    petals = "".join(f'<circle cx="{n(x + r * 0.8 * math.cos(a))}" cy="{n(y + r * 0.8 * math.sin(a))}" '
                     f'r="{n(r * 0.55)}" fill="{fill}" stroke="#6B4A7A" stroke-width="2"/>'
                     for a in [i * math.pi * 2 / 5 - math.pi / 2 for i in range(5)])
    return petals + f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(r * 0.45)}" fill="#FFD766" stroke="#6B4A7A" stroke-width="2"/>'


def morning():
    """The picture the editor opens with: a soft morning sky over a pale meadow, light enough that
    everything placed on it stands out."""
    s = sky("#D6EEFF", "#FFF6FA", 560)
    s += f'<rect y="540" width="{W}" height="{H - 540}" fill="#E4F7EC"/>'
    s += soft_cloud(140, 150, 44, opacity=0.9) + soft_cloud(560, 230, 32, opacity=0.85)
    # a few small things far off, behind the first hill, give the meadow its depth
    s += ('<g opacity="0.8">' + put("deciduous-tree", 96, 512, 70) + put("evergreen-tree", 150, 522, 56)
          + put("house", 606, 545, 64) + put("deciduous-tree", 664, 536, 60) + '</g>')
    s += _soft_hill(554, [(1, 20, 3.14), (2, 5, 0.8)], "#D9F7EC", "#A8DCC4")
    s += _soft_hill(676, [(1, 18, 2.6), (2, 6, 0.2)], "#C9F0DC", "#9CD6BA")
    s += "".join(_little_flower(x, y, 12, c) for x, y, c in
                 [(70, 620, "#FF8FB8"), (250, 600, "#FFD766"), (470, 640, "#B9A3F0"), (650, 610, "#FFFFFF"),
                  (140, 750, "#FFD766"), (560, 760, "#FF8FB8"), (360, 740, "#FFFFFF")])
    return s


def meadow():
    s = sky("#7CCBFF", "#E3F6FF", 560)
    s += put("sun", 585, 120, 150)
    s += soft_cloud(150, 130, 46) + soft_cloud(420, 200, 34)
    s += hills(470, [(1, 24, 0.3), (2, 14, 1.0)], "#9BDB6E")
    s += shapes.shadow(110, 522, 56) + shapes.shadow(610, 522, 46)
    s += put("deciduous-tree", 110, 440, 170) + put("evergreen-tree", 610, 450, 150)
    s += hills(560, [(1, 18, 2.0), (3, 10, 0.5)], "#6CC751")
    s += hills(690, [(2, 14, 1.2), (1, 10, 0.0)], "#57B947")
    r = rng(3)
    flowers = ["tulip", "blossom", "sunflower", "hibiscus", "cherry-blossom"]
    for i in range(14):
        x = (i + 0.5) * W / 14 + (r() - 0.5) * 30
        y = 610 + r() * 170 if i % 2 else 720 + r() * 60
        s += put(flowers[i % len(flowers)], x, y, 46 + r() * 22)
    s += put("butterfly", 300, 330, 60, 12)
    return s


def beach():
    s = sky("#6EC6FF", "#D6F1FF", 420)
    s += put("sun", 130, 110, 130)
    s += soft_cloud(480, 120, 40) + soft_cloud(690, 210, 28)
    s += hills(380, [(4, 2, 0.0), (7, 1.5, 1.0)], "#2F9FE0", 600)   # the open sea, its horizon outlined
    s += hills(420, [(3, 5, 0.0), (5, 3, 1.0)], "#4FC0F5", 600)
    for k, y in enumerate((455, 500, 545)):
        waves = "".join(f'<path d="M{n(x)} {y} q 18 -10 36 0" fill="none" stroke="#FFFFFF" stroke-width="5" '
                        f'stroke-linecap="round" opacity="0.65"/>' for x in range(20 + 40 * k, W, 140))
        s += waves
    s += put("sailboat", 360, 440, 80)
    s += hills(582, [(1, 12, 0.7), (2, 8, 2.0)], "#FFFFFF", 620)     # surf along the shore
    s += hills(590, [(1, 12, 0.7), (2, 8, 2.0)], "#FFE3A3")
    s += hills(700, [(1, 10, 2.0), (3, 6, 0.3)], "#FFD27F")
    s += shapes.shadow(615, 592, 70) + shapes.shadow(150, 668, 72)
    s += put("palm-tree", 615, 470, 240) + put("umbrella-on-ground", 150, 600, 150)
    s += _sand_bucket(520, 735) + _starfish(250, 660, 26, 15)
    s += put("spiral-shell", 330, 730, 54) + put("crab", 440, 655, 64) + put("spiral-shell", 60, 770, 40, -20)
    return s


def _sand_bucket(x, y):
    """A little pail with its spade, standing in the sand."""
    pail = f'<path d="M{x - 34} {y - 44} L{x + 34} {y - 44} L{x + 26} {y + 10} Q{x} {y + 18} {x - 26} {y + 10} Z"/>'
    rim = f'<rect x="{x - 38}" y="{y - 52}" width="76" height="14" rx="7"/>'
    handle = (f'<path d="M{x - 30} {y - 46} Q{x} {y - 100} {x + 30} {y - 46}" fill="none" '
              f'stroke="{emoji.outline_of("#FF8FB8")}" stroke-width="4"/>')
    stick = f'<path d="M{x + 48} {y - 70} l8 2 l-10 60 l-8 -2 Z"/>'
    blade = f'<path d="M{x + 34} {y - 16} q8 34 22 6 l-2 -14 Z"/>'
    return (shapes.shadow(x, y + 12, 44) + handle + shapes.outlined(stick, "#8FD3F4", 3) +
            shapes.outlined(pail, "#FF8FB8") + shapes.outlined(rim, "#FFC2D9") + shapes.outlined(blade, "#FFD43B", 3))


def _starfish(x, y, r, rotate=0.0):
    pts = []
    for i in range(10):
        a = math.radians(rotate - 90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.48
        pts.append(f"{n(x + rr * math.cos(a))} {n(y + rr * math.sin(a))}")
    return shapes.shadow(x, y + r * 0.7, r * 0.9) + shapes.outlined(f'<path d="M{" L".join(pts)} Z"/>', "#FF9F6E", 3)


def bedroom():
    o = shapes.outlined
    # wall: soft stripes, a picture rail and a skirting board give it a back and a floor line
    s = f'<rect width="{W}" height="{H}" fill="{emoji.pastel("#FFD9E8")}"/>'
    s += "".join(f'<rect x="{x}" y="0" width="36" height="560" fill="{emoji.pastel("#FFC7DD")}" opacity="0.7"/>'
                 for x in range(18, W, 72))
    r = rng(5)
    for row, y in enumerate((50, 170, 290, 410)):
        for x in range(36 + (row % 2) * 72, W, 144):
            behind_window = 228 < x + 18 < 492 and y < 320
            behind_shelf = x + 18 > 520 and 250 < y < 370
            if not (behind_window or behind_shelf):
                s += put("pink-heart", x + 18, y, 22, (r() - 0.5) * 30)
    s += o(f'<rect x="-6" y="440" width="{W + 12}" height="120"/>', "#FFB8D2", lit=False)  # lower wall panel
    s += "".join(o(f'<rect x="{x}" y="462" width="96" height="76" rx="8"/>', "#FFCFE0", 2.4, lit=False)
                 for x in range(-36, W, 144))
    s += o(f'<rect x="-6" y="430" width="{W + 12}" height="14" rx="6"/>', "#FFFFFF")  # rail
    # window with a sky view, frame, bars and curtains, each outlined
    s += o('<rect x="250" y="96" width="220" height="200" rx="18"/>', "#FFFFFF")
    s += o('<rect x="264" y="110" width="192" height="172" rx="10"/>', "#A8E0FF", 2.6)
    s += soft_cloud(330, 176, 22) + put("sun", 410, 146, 46)
    s += o('<rect x="355" y="110" width="10" height="172" rx="3"/>', "#FFFFFF", 2.4, lit=False)
    s += o('<rect x="264" y="191" width="192" height="10" rx="3"/>', "#FFFFFF", 2.4, lit=False)
    s += o('<rect x="240" y="292" width="240" height="16" rx="7"/>', "#FFFFFF")  # sill
    for side in (-1, 1):
        x0 = 360 + side * 130
        drape = (f'<path d="M{x0} 78 C{x0 - side * 40} 150 {x0 - side * 10} 250 {x0 - side * 48} 330 '
                 f'L{x0 + side * 14} 330 C{x0 + side * 20} 240 {x0 + side * 24} 150 {x0 + side * 18} 78 Z"/>')
        s += o(drape, "#FF9FC4")
        s += f'<path d="M{x0 - side * 14} 110 C{x0 - side * 26} 180 {x0 - side * 12} 250 {x0 - side * 26} 320" fill="none" ' \
             f'stroke="{emoji.outline_of("#FF9FC4")}" stroke-width="2.4" stroke-linecap="round" opacity="0.55"/>'
    s += o('<rect x="214" y="66" width="292" height="14" rx="7"/>', "#C98B5A")  # curtain rod
    s += o('<path d="M232 76 h256 v28 q-64 30 -128 0 q-64 30 -128 0 Z"/>', "#FF8FB8")  # valance
    s += put("framed-picture", 105, 210, 110) + put("framed-picture", 615, 200, 80, 6)
    # shelf with books on two brackets
    s += o('<path d="M548 352 l0 26 l22 -26 Z"/>', "#C98B5A", 2.4, lit=False)
    s += o('<path d="M662 352 l0 26 l-22 -26 Z"/>', "#C98B5A", 2.4, lit=False)
    s += put("books", 590, 312, 70) + put("potted-plant", 650, 308, 56)
    s += o('<rect x="530" y="340" width="150" height="14" rx="5"/>', "#C98B5A")
    # skirting board and a wooden floor whose planks meet the wall
    s += o(f'<rect x="-6" y="548" width="{W + 12}" height="26" rx="4"/>', "#FFFFFF")
    s += f'<rect y="574" width="{W}" height="{H - 574}" fill="{emoji.pastel("#E8B27D")}"/>'
    seam = emoji.outline_of("#E8B27D")
    s += "".join(f'<rect y="{y}" width="{W}" height="3" fill="{seam}" opacity="0.45"/>' for y in range(626, H, 56))
    s += "".join(f'<rect x="{(x + (k % 2) * 90) % W}" y="{574 + k * 56}" width="3" height="52" fill="{seam}" opacity="0.45"/>'
                 for k in range(5) for x in range(60, W, 180))
    s += f'<rect y="574" width="{W}" height="22" fill="#3A2233" opacity="0.08"/>'  # the wall's shade on the floor
    # rug: outlined, with a border and a pattern of dots
    s += shapes.shadow(360, 712, 262, 66, 0.12)
    s += o('<ellipse cx="360" cy="700" rx="250" ry="62"/>', "#B197FC")
    s += o('<ellipse cx="360" cy="700" rx="205" ry="44"/>', "#D0BFFF", 2.6, lit=False)
    s += "".join(f'<circle cx="{n(360 + 170 * math.cos(a))}" cy="{n(700 + 36 * math.sin(a))}" r="5" '
                 f'fill="{emoji.pastel("#FFFFFF")}" stroke="{emoji.outline_of("#D0BFFF")}" stroke-width="1.6"/>'
                 for a in [i * math.pi / 6 for i in range(12)])
    s += shapes.shadow(90, 612, 52) + shapes.shadow(655, 588, 48)
    s += put("teddy-bear", 90, 560, 110) + put("potted-plant", 655, 530, 110)
    return s


def castle():
    s = sky("#C7A6FF", "#FFD6EC", 560)
    s += put("rainbow-arch", 560, 180, 240) + soft_cloud(130, 140, 38, "#FFFFFF", 0.9)
    s += put("sparkles", 300, 90, 50) + put("sparkles", 60, 300, 36)
    s += hills(470, [(1, 20, 0.1), (2, 12, 2.2)], "#B8E2A0")
    s += shapes.shadow(360, 500, 150, 14, 0.12)
    s += put("castle", 360, 360, 300)
    s += hills(600, [(1, 16, 1.4), (3, 8, 0.0)], "#8ED27A")
    s += shapes.outlined('<path d="M296 814 C330 720 330 650 350 556 L370 556 C390 650 390 720 424 814 Z"/>', "#F3D9A4")
    for k, (y, w) in enumerate(((600, 16), (650, 22), (705, 28), (765, 34))):  # stepping stones
        s += shapes.outlined(f'<ellipse cx="{360 + (k % 2 * 2 - 1) * 6}" cy="{y}" rx="{w}" ry="{w * 0.4}"/>', "#E6C88C", 2.4, lit=False)
    s += put("tulip", 100, 690, 56) + put("blossom", 200, 760, 50) + put("tulip", 560, 720, 56)
    s += shapes.shadow(60, 596, 40) + shapes.shadow(670, 572, 36)
    s += put("blossom", 660, 640, 46) + put("deciduous-tree", 60, 540, 120) + put("deciduous-tree", 670, 520, 110)
    return s


def candy_land():
    s = sky("#FFB8D9", "#FFF0F7", 600)
    s += soft_cloud(140, 120, 42, "#FFFFFF") + soft_cloud(560, 170, 50, "#FFE3F1")
    r = rng(11)
    sprinkles = ["#FF6B9E", "#7AD7F0", "#FFD43B", "#B197FC", "#69DB7C"]
    s += hills(480, [(1, 22, 0.4), (2, 12, 1.3)], "#FFCFE8")
    for i in range(6):
        s += put("lollipop", 60 + i * 120, 430 + (i % 2) * 26, 110, (i % 3 - 1) * 10, flip=i % 2 == 1)
    s += hills(560, [(2, 16, 0.0), (3, 8, 1.0)], "#8B5A3C")  # chocolate
    s += hills(590, [(2, 16, 0.4), (4, 8, 0.0)], "#F9A8D4")  # icing
    for i in range(60):
        x, y = r() * W, 620 + r() * 180
        s += shapes.outlined(f'<rect x="{n(x)}" y="{n(y)}" width="16" height="6" rx="3" '
                             f'transform="rotate({n(r() * 180)} {n(x + 8)} {n(y + 3)})"/>', sprinkles[i % 5], 1.6, lit=False)
    for x, y, c in ((40, 600, "#69DB7C"), (330, 600, "#FFD43B"), (690, 612, "#7AD7F0")):  # gumdrops on the icing
        s += shapes.shadow(x, y + 2, 30) + shapes.outlined(
            f'<path d="M{x - 30} {y} C{x - 30} {y - 52} {x + 30} {y - 52} {x + 30} {y} Q{x} {y + 8} {x - 30} {y} Z"/>', c)
    s += shapes.shadow(120, 752, 50) + shapes.shadow(600, 748, 40)
    s += put("cupcake", 120, 700, 110) + put("soft-ice-cream", 600, 690, 120) + put("candy", 380, 760, 70, 20)
    s += put("doughnut", 250, 640, 60) + put("candy", 480, 630, 50, -30)
    return s


def forest():
    s = sky("#A5E3C8", "#E9FFF3", 520)
    s += put("sun", 620, 90, 100) + soft_cloud(200, 110, 30)
    s += hills(430, [(1, 18, 1.0), (2, 10, 0.2)], "#7FC99A")
    for i in range(7):
        s += put("evergreen-tree", 50 + i * 105, 380 + (i % 2) * 20, 140)
    s += hills(520, [(2, 14, 0.6), (3, 8, 2.0)], "#5FB37A")
    for i in range(5):
        s += put("deciduous-tree" if i % 2 else "evergreen-tree", 80 + i * 150, 480, 190)
    s += hills(640, [(1, 12, 2.2), (2, 8, 0.0)], "#4CA461")
    s += put("mushroom", 120, 700, 60) + put("mushroom", 170, 730, 40) + put("herb", 600, 720, 60)
    s += put("seedling", 430, 770, 50) + put("fallen-leaf", 300, 690, 40, 30) + put("maple-leaf", 520, 660, 40)
    return s


def snow():
    s = sky("#9ED8FF", "#EAF7FF", 560)
    s += soft_cloud(150, 110, 40) + soft_cloud(560, 160, 34)
    s += hills(450, [(1, 22, 0.0), (2, 12, 1.7)], "#DDEFFC")
    for i in range(6):
        s += put("evergreen-tree", 60 + i * 125, 420, 120)
    s += hills(560, [(1, 16, 2.0), (3, 8, 0.5)], "#F2F9FF")
    s += hills(690, [(2, 12, 0.7), (1, 8, 1.0)], "#FFFFFF")
    s += shapes.shadow(560, 686, 70) + shapes.shadow(120, 684, 56)
    s += put("snowman", 560, 600, 180) + put("evergreen-tree", 120, 600, 170)
    r = rng(7)
    for i in range(26):
        s += circle_wrapped(r() * W, r() * 540, 4 + r() * 5, "#FFFFFF", ' opacity="0.9"')
    s += put("snowflake", 330, 240, 50) + put("snowflake", 90, 320, 34) + put("snowflake", 660, 330, 40)
    return s


def light_patch(cx, cy, rx, ry, colour, opacity):
    """A soft patch of coloured light (nebulae, the glow over a night horizon)."""
    gid = svgkit.fresh_id("gl")
    return (f'<defs><radialGradient id="{gid}"><stop offset="0" stop-color="{colour}" stop-opacity="{n(opacity)}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>'
            f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" fill="url(#{gid})"/>')


def crater(x, y, rx, ground):
    """A moon crater: a dip in a deeper shade of the ground, outlined, its near rim lit."""
    ry = rx * 0.36
    dip = emoji.pastel(emoji.outline_of(ground))
    return (f'<ellipse cx="{n(x)}" cy="{n(y)}" rx="{n(rx)}" ry="{n(ry)}" fill="{dip}" opacity="0.75" '
            f'stroke="{emoji.outline_of(ground)}" stroke-width="2.6"/>'
            f'<path d="M{n(x - rx * 0.8)} {n(y + ry * 0.3)} Q{n(x)} {n(y + ry * 1.3)} {n(x + rx * 0.8)} {n(y + ry * 0.3)}" '
            f'fill="none" stroke="#FFFFFF" stroke-width="3" stroke-linecap="round" opacity="0.35"/>')


def space():
    s = sky("#1B1464", "#4B2C91")
    s += light_patch(180, 300, 260, 200, "#FF8FD8", 0.22) + light_patch(560, 520, 280, 180, "#6FE3FF", 0.16)
    r = rng(13)
    for _ in range(90):
        s += circle_wrapped(r() * W, r() * 640, 1.5 + r() * 2.5, "#FFFFFF", f' opacity="{n(0.5 + r() * 0.5)}"')
    for x, y, k in ((300, 200, 13), (460, 330, 10), (90, 420, 11), (670, 300, 9), (380, 560, 12), (650, 80, 10)):
        s += shapes.twinkle(x, y, k)
    s += put("ringed-planet", 560, 170, 170) + put("crescent-moon", 130, 130, 110, -15)
    s += put("glowing-star", 360, 90, 50) + put("star", 240, 330, 40) + put("comet", 600, 430, 90)
    s += put("rocket", 200, 520, 120, 0)
    # the ground of a little moon: two outlined rises with craters
    ground = "#B9A8F0"
    s += hills(650, [(1, 22, 0.4), (2, 10, 1.2)], "#8C7AE6")
    s += hills(712, [(1, 16, 2.0), (3, 8, 0.2)], ground)
    for x, y, rx in ((90, 760, 42), (300, 742, 28), (470, 775, 50), (640, 748, 30), (200, 792, 20)):
        s += crater(x, y, rx, ground)
    s += put("star", 650, 600, 36) + put("glowing-star", 80, 610, 40)
    return s


SCENES = [meadow, beach, bedroom, castle, candy_land, forest, snow, space]


# ---- patterns (small tiles, wrapping both ways) ---------------------------------

TILE_W, TILE_H = W // 3, H // 3  # 240 x 270: three tiles across and down the scene


def _tile_dots():
    s = f'<rect width="{TILE_W}" height="{TILE_H}" fill="#FFF0F6"/>'
    for x, y, c in ((0, 0, "#FFB3D1"), (TILE_W, 0, "#FFB3D1"), (0, TILE_H, "#FFB3D1"), (TILE_W, TILE_H, "#FFB3D1"),
                    (TILE_W / 2, TILE_H / 2, "#A5D8FF"), (TILE_W / 2, 0, "#FFE066"), (TILE_W / 2, TILE_H, "#FFE066"),
                    (0, TILE_H / 2, "#B2F2BB"), (TILE_W, TILE_H / 2, "#B2F2BB")):
        s += shapes.outlined(f'<circle cx="{n(x)}" cy="{n(y)}" r="30"/>', c, 3)
    return s


def _tile_hearts():
    s = f'<rect width="{TILE_W}" height="{TILE_H}" fill="#FFE8F0"/>'
    spots = [(TILE_W / 4, TILE_H / 4, -12), (3 * TILE_W / 4, 3 * TILE_H / 4, 12)]
    for x, y, a in spots:
        s += emoji.at("pink-heart", x, y, 70, a)
    s += emoji.at("sparkles", 3 * TILE_W / 4, TILE_H / 4, 34) + emoji.at("sparkles", TILE_W / 4, 3 * TILE_H / 4, 34)
    return s


def _tile_stars():
    s = f'<rect width="{TILE_W}" height="{TILE_H}" fill="#E7F5FF"/>'
    stripes = ["#FFD6E0", "#FFF3BF", "#D3F9D8", "#D0EBFF", "#E5DBFF", "#FFE8CC"]
    band = TILE_H / len(stripes)
    for i, c in enumerate(stripes):
        s += f'<rect y="{n(i * band)}" width="{TILE_W}" height="{n(band + 0.5)}" fill="{c}"/>'
    s += emoji.at("star", TILE_W / 4, TILE_H / 4, 56, 10) + emoji.at("glowing-star", 3 * TILE_W / 4, 3 * TILE_H / 4, 56)
    s += emoji.at("star", 3 * TILE_W / 4, TILE_H / 4 - 10, 30, -15) + emoji.at("star", TILE_W / 4, 3 * TILE_H / 4 + 10, 30, 20)
    return s


PATTERNS = [_tile_dots, _tile_hearts, _tile_stars]


# ---- animated scenes --------------------------------------------------------------

NIGHT_FRAMES = 6


def night(t):
    s = sky("#0B1A4A", "#3A3F9C")
    s += light_patch(360, 660, 520, 200, "#B79CFF", 0.35)  # the last light over the hills
    r = rng(21)
    for i in range(70):
        x, y, size, ph = r() * W, r() * 620, 1.5 + r() * 2.5, r()
        glow = 0.35 + 0.65 * (0.5 + 0.5 * math.cos(2 * math.pi * (t + ph)))
        s += circle_wrapped(x, y, size, "#FFFFFF", f' opacity="{n(glow)}"')
    s += light_patch(560, 140, 150, 150, "#FFF3B0", 0.18) + put("crescent-moon", 560, 140, 140, -10)
    s += soft_cloud(190, 250, 30, "#6E7BC9", 0.9) + soft_cloud(620, 300, 24, "#6E7BC9", 0.85)
    r = rng(22)
    for i, (x, y) in enumerate(((120, 120), (330, 220), (640, 350), (220, 420), (480, 300), (80, 520))):
        k = 1 + 0.25 * math.sin(2 * math.pi * (t + i / 6))
        s += put("glowing-star" if i % 2 else "star", x, y, 44 * k, 15 * math.sin(2 * math.pi * (t + i / 3)))
    s += hills(640, [(1, 20, 0.5), (2, 10, 1.0)], "#243B7A")
    s += hills(720, [(2, 12, 2.0), (1, 8, 0.0)], "#1B2C5E")
    s += put("house", 470, 612, 110)
    s += "".join(put("evergreen-tree", x, y, 120) for x, y in ((90, 640), (270, 670), (630, 670)))
    for i, (x, y) in enumerate(((180, 740), (400, 700), (560, 760), (690, 720))):  # fireflies
        k = 0.5 + 0.5 * math.sin(2 * math.pi * (t + i / 4))
        s += light_patch(x, y, 16, 16, "#FFF59E", 0.5 * k) + f'<circle cx="{x}" cy="{y}" r="3" fill="#FFF8C4" opacity="{n(0.4 + 0.6 * k)}"/>'
    return s


SEA_FRAMES = 8
BUBBLE_GAP = 90      # bubbles of a column are this far apart; one loop moves them one gap
BUBBLE_RISE = 720    # from the sea floor (y 700) to just above the top edge: 8 gaps


def underwater(t):
    s = sky("#4FD1E8", "#1C6FB8")
    for i in range(6):  # light rays
        x = 60 + i * 120
        s += (f'<path d="M{x} 0 L{x + 60} 0 L{x - 40 + 40 * (i % 2)} 700 L{x - 100 + 40 * (i % 2)} 700 Z" '
              f'fill="#FFFFFF" opacity="0.07"/>')
    s += hills(700, [(1, 20, 0.0), (3, 8, 1.1)], "#F2D49B")
    s += hills(760, [(2, 10, 0.5), (1, 6, 2.0)], "#E5BE7C")
    s += put("coral", 90, 650, 130) + put("coral", 620, 670, 110, flip=True) + put("herb", 330, 690, 80)
    s += put("spiral-shell", 460, 760, 50) + put("crab", 220, 760, 56)
    sway = math.sin(2 * math.pi * t)
    s += put("tropical-fish", 230 + 20 * sway, 250, 110) + put("blowfish", 520 - 16 * sway, 400, 90)
    s += put("fish", 140 - 14 * sway, 480, 80, flip=True) + put("jellyfish", 600, 180 + 12 * sway, 90)
    s += put("octopus", 440, 620 + 8 * sway, 100)
    for cx, phase in ((60, 0.0), (300, 0.4), (420, 0.7), (690, 0.2)):
        for k in range(BUBBLE_RISE // BUBBLE_GAP):
            y = 700 - ((k + phase + t) * BUBBLE_GAP) % BUBBLE_RISE
            r = 5 + 9 * (700 - y) / BUBBLE_RISE  # bubbles grow as they rise
            x = cx + 10 * math.sin(y / 40.0)
            s += circle_wrapped(x, y, r, "none", ' stroke="#FFFFFF" stroke-width="3" opacity="0.8"')
            s += circle_wrapped(x - r * 0.35, y - r * 0.35, r * 0.25, "#FFFFFF", ' opacity="0.8"')
    return s


ANIMATED = [(night, NIGHT_FRAMES), (underwater, SEA_FRAMES)]

COLOURS = ["#FFFFFF", "#FFD6E8", "#CDEBFF", "#D8F5D0", "#FFF3B8", "#E6DAFF"]


# ---- the list ----------------------------------------------------------------------

def _scene_doc(draw):
    svgkit.reset_ids()
    return svgkit.document(W, H, draw())


def _full_entry(code):
    return catalogue.entry(code, W, H)


# The grid order. Saved scenes keep the background's index, so only ever append. Entry 0 is the
# picture the scene editor's layout opens with (Images/Scene/F/F0000, drawn tiled as every still
# background), so a scene saved before any choice, a reset and the grid's first mark all agree.
# It took the place of plain white, which moved to the end of the list.
LIST = ([("scene", morning)] + [("colour", c) for c in COLOURS[1:]] + [("scene", d) for d in SCENES] +
        [("pattern", d) for d in PATTERNS] + [("animated", d, k) for d, k in ANIMATED] + [("colour", COLOURS[0])])


def build(out):
    entries = []
    for index, (kind, draw, *rest) in enumerate(LIST):
        if kind == "colour":
            entries.append(_full_entry(draw))
            buttons.write_framed(out, "F", index, lambda x, y, w, h, c=draw:
                                 f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{c}"/>')
            continue
        code = catalogue.code("F", index, "1" if kind == "animated" else "0")
        entries.append(_full_entry(code))
        if kind == "scene":
            svgkit.write(os.path.join(out, f"Images/Scene/F/{code}.svg"), _scene_doc(draw))
            preview = (lambda x, y, w, h, d=draw: _scene_preview(d(), x, y, w, h))
        elif kind == "pattern":
            svgkit.reset_ids()
            svgkit.write(os.path.join(out, f"Images/Scene/F/{code}.svg"), svgkit.document(TILE_W, TILE_H, draw()))
            preview = (lambda x, y, w, h, d=draw: _pattern_preview(d, x, y, w, h))
        else:
            frames = []
            for i in range(rest[0]):
                svgkit.reset_ids()
                frames.append(svgkit.document(W, H, draw(i / rest[0])))
            anim.write(out, "F", code, frames)
            preview = (lambda x, y, w, h, d=draw: _scene_preview(d(0.0), x, y, w, h))
        buttons.write_framed(out, "F", index, preview)
    return entries


def _scene_preview(body, x, y, w, h):
    # The middle of the scene, where the picture's character is.
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {W} {H}" '
            f'preserveAspectRatio="xMidYMid slice">{body}</svg>')


def _pattern_preview(draw, x, y, w, h):
    tile = draw()
    reps = "".join(f'<g transform="translate({dx * TILE_W} {dy * TILE_H})">{tile}</g>'
                   for dx in range(2) for dy in range(2))
    return (f'<svg x="{x}" y="{y}" width="{w}" height="{h}" viewBox="0 0 {2 * TILE_W} {2 * TILE_H}" '
            f'preserveAspectRatio="xMidYMid slice">{reps}</svg>')


def emoji_used():
    return ["sun", "cloud", "deciduous-tree", "evergreen-tree", "tulip", "blossom", "sunflower", "hibiscus",
            "cherry-blossom", "butterfly", "palm-tree", "umbrella-on-ground", "spiral-shell", "crab", "sailboat",
            "pink-heart", "framed-picture", "books", "potted-plant", "teddy-bear", "rainbow", "sparkles", "castle",
            "lollipop", "cupcake", "soft-ice-cream", "candy", "doughnut", "mushroom", "herb", "seedling",
            "fallen-leaf", "maple-leaf", "snowman", "snowflake", "ringed-planet", "crescent-moon", "glowing-star",
            "star", "comet", "rocket", "coral", "house", "tropical-fish", "blowfish", "fish", "jellyfish", "octopus"]
