# SPDX-License-Identifier: MIT
"""Draft tutorial pages "Tutorial/S1".."S8" (scene editor) and "Tutorial/A1".."A6" (avatar editor).

Each draft is a simplified picture of the screen area a page explains, with a hand and a yellow ring
where to tap; real screenshots of the running game can replace them later at the same size.
"""

import atlas_named
import atlas_numbered
import icons
import scenery
from registry import Entry
from svg import at, circle, ellipse, g, line, path, rect, text  # noqa: F401
from style import BASE, DEEP, INK, LIGHT, WHITE, ink
from widgets import cloud, hills

W, H = 480, 640
_SPRITES = None


def sprite(d, name, x, y, size=None):
    """Draw UI atlas sprite `name` with its top-left at (x, y), scaled to `size` wide."""
    global _SPRITES
    if _SPRITES is None:
        _SPRITES = {e.name: e for e in atlas_numbered.entries() + atlas_named.entries()}
    e = _SPRITES[name]
    s = (size / e.w) if size else 1
    return at(x, y, s, e.draw(d))


def glyph(d, fn, x, y, size):
    return at(x, y, size / 100, fn(d))


def tap(d, x, y, r=44):
    """Yellow ring at the tap point and a hand whose fingertip touches it."""
    # The fingertip touches the ring's lower right, so the hand leaves the target itself visible.
    fx, fy = x + r * 0.5, y + r * 0.55
    return (circle(x, y, r, fill=BASE["Yellow"], opacity=0.25)
            + circle(x, y, r, fill="none", stroke=DEEP["Yellow"], stroke_width=6, stroke_dasharray="12 8")
            + sprite(d, "Hand", fx - 34, fy - 6, 88))


def arrow(x1, y1, x2, y2, colour=DEEP["Pink"], bend=0):
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2 - bend
    import math
    a = math.atan2(y2 - my, x2 - mx)
    hx1, hy1 = x2 - 22 * math.cos(a - 0.5), y2 - 22 * math.sin(a - 0.5)
    hx2, hy2 = x2 - 22 * math.cos(a + 0.5), y2 - 22 * math.sin(a + 0.5)
    return (path(f"M{x1} {y1} Q{mx} {my} {x2} {y2}", fill="none", stroke=colour, stroke_width=7,
                 stroke_linecap="round", stroke_dasharray="2 14")
            + path(f"M{hx1} {hy1} L{x2} {y2} L{hx2} {hy2}", fill="none", stroke=colour, stroke_width=8,
                   stroke_linecap="round", stroke_linejoin="round"))


def frame(d, body):
    """Rounded screen frame around a page's picture."""
    clip = d.clip(rect(0, 0, W, H, 30))
    return (g(rect(0, 0, W, H, 0, fill=WHITE), body, clip_path=clip)
            + rect(3, 3, W - 6, H - 6, 28, fill="none", stroke=BASE["Lavender"], stroke_width=6))


def meadow(d, h=400):
    return (rect(0, 0, W, h, 0, fill=d.lin([(0, "#CDEBFF"), (1, "#F2FBFF")]))
            + cloud(90, 80, 0.8) + cloud(380, 130, 0.6)
            + g(hills(W, h - 70, [LIGHT["Mint"], BASE["Mint"]]), clip_path=d.clip(rect(0, 0, W, h))))


def menu_area(d, y, tabs, current, avatar=False):
    """Tab row at y and the item panel below it."""
    out = sprite(d, "ItemPanel", 0, y, W) + sprite(d, "TabBar", 0, y - 6, W)
    n = len(tabs)
    size = min(76, (W - 20) / n)
    for i, num in enumerate(tabs):
        name = f"{num + (1 if i == current else 0):03d}"
        out += sprite(d, name, 10 + i * (W - 20) / n + ((W - 20) / n - size) / 2, y, size)
    return out


SCENE_TABS = [42, 44, 46, 48, 50, 52]
AVATAR_TABS = [0, 2, 4, 6, 8, 10]


def item_grid(d, y, glyphs, scroll=True):
    out = ""
    for i, fn in enumerate(glyphs):
        x = 24 + i * 108
        out += sprite(d, "ItemButton", x, y, 96) + glyph(d, fn, x + 14, y + 12, 68)
    if scroll:
        out += (rect(24, y + 112, 432, 14, 7, fill=LIGHT["Lavender"])
                + rect(60, y + 112, 150, 14, 7, fill=BASE["Lavender"]))
    return out


def tools_column(d, names, x=W - 92, y=20):
    return "".join(sprite(d, n, x, y + i * 92, 80) for i, n in enumerate(names))


# --- scene editor pages ----------------------------------------------------------------------

def s1(d):
    y = 430
    slots = (sprite(d, "AvatarSlot", 30, y + 20, 130) + at(62, y + 36, 0.42, scenery.girl(d))
             + sprite(d, "RoundButton_Small_Edit", 36, y + 116, 44) + sprite(d, "RoundButton_Small_Delete", 108,
                                                                             y + 116, 44)
             + sprite(d, "AvatarSlot_Empty", 176, y + 20, 130) + sprite(d, "AvatarSlot_Empty", 322, y + 20, 130))
    return frame(d, meadow(d) + menu_area(d, 400, SCENE_TABS, 0) + slots + tap(d, 241, y + 92))


def s2(d):
    grid = item_grid(d, 440, [icons.items, icons.pets, icons.heart, icons.star])
    return frame(d, meadow(d) + menu_area(d, 400, SCENE_TABS, 1) + grid
                 + arrow(300, 600, 420, 600, bend=0) + arrow(180, 600, 60, 600, bend=0)
                 + tap(d, 135, 560, 36))


def s3(d):
    grid = item_grid(d, 440, [icons.hat, icons.items, icons.heart, icons.star], scroll=False)
    scene = at(160, 110, 0.8, scenery.girl(d))
    return frame(d, meadow(d) + scene + glyph(d, icons.hat, 300, 150, 90)
                 + menu_area(d, 400, SCENE_TABS, 1) + grid
                 + arrow(70, 470, 320, 250, bend=120) + tap(d, 344, 200, 40))


def s4(d):
    bubble = (path("M60 90 L420 90 Q450 90 450 120 L450 260 Q450 290 420 290 L200 290 L130 350 L150 290 "
                   "L60 290 Q30 290 30 260 L30 120 Q30 90 60 90 Z", fill=WHITE, **ink(6))
              + rect(80, 130, 320, 110, 16, fill=LIGHT["Sky"], stroke=BASE["Sky"], stroke_width=3,
                     stroke_dasharray="10 8")
              + icons.heart_shape(130, 186, 26, BASE["Pink"]) + icons.star_shape(200, 186, 28, BASE["Yellow"])
              + icons.heart_shape(270, 186, 26, BASE["Lavender"]) + rect(312, 158, 5, 56, 2, fill=DEEP["Pink"]))
    return frame(d, meadow(d, 640) + bubble + tap(d, 240, 210, 46)
                 + arrow(330, 470, 420, 400, bend=20) + glyph(d, icons.bubbles, 240, 430, 110))


def s5(d):
    trash = g(sprite(d, "TrashArea", 150, 330, 180), opacity=1.0)
    tinted = circle(240, 420, 88, fill="#DC3232", opacity=0.55)
    return frame(d, meadow(d, 640) + trash + tinted + glyph(d, icons.pets, 60, 120, 110)
                 + arrow(140, 240, 210, 370, bend=30) + sprite(d, "068", 24, 540, 80) + tap(d, 64, 580, 46))


def s6(d):
    return frame(d, meadow(d, 640)
                 + glyph(d, icons.pets, 60, 200, 150)
                 + g(glyph(d, icons.pets, 0, 0, 150), transform="translate(420 200) scale(-1 1)")
                 + line(240, 170, 240, 400, stroke=INK, stroke_width=5, stroke_dasharray="10 10",
                        stroke_linecap="round")
                 + sprite(d, "067", 196, 470, 90) + tap(d, 241, 520, 50))


def s7(d):
    win = sprite(d, "Window_Large", 10, 10, 460)
    slot = ""
    for i in range(2):
        y = 80 + i * 210
        slot += (sprite(d, "Panel", 40, y, 400)
                 + at(58, y + 18, 0.58, scenery.little_scene(d, 180, 190)) if i == 0 else
                 sprite(d, "Panel", 40, y, 400) + sprite(d, "ThumbEmpty", 58, y + 18, 110))
        slot += (sprite(d, "InputField_Wide", 180, y + 20, 240)
                 + sprite(d, "RoundButton_Save", 190, y + 80, 60) + sprite(d, "RoundButton_Load", 260, y + 80, 60)
                 + sprite(d, "RoundButton_Delete", 330, y + 80, 60))
    slot += (icons.heart_shape(236, 138, 14, BASE["Pink"]) + icons.star_shape(266, 136, 14, BASE["Yellow"])
             + icons.heart_shape(296, 138, 14, BASE["Mint"]))
    pager = (sprite(d, "Arrow_Left", 110, 540, 64) + sprite(d, "PageBox", 190, 546, 100)
             + text(240, 584, "1", 30, fill=INK) + sprite(d, "Arrow_Right", 306, 540, 64))
    return frame(d, rect(0, 0, W, H, 0, fill=LIGHT["Lavender"]) + win + slot + pager
                 + tap(d, 300, 118, 36) + tap(d, 240, 575, 36))


def s8(d):
    row = (sprite(d, "RoundButton_Camera", 60, 470, 100) + sprite(d, "RoundButton_Share", 190, 470, 100)
           + sprite(d, "RoundButton_Gif", 320, 470, 100))
    scene = meadow(d, 640) + at(170, 90, 0.85, scenery.girl(d)) + glyph(d, icons.pets, 330, 260, 110)
    return frame(d, scene + sprite(d, "RoundButton_FullScreen", 380, 24, 80) + tap(d, 420, 64, 46)
                 + rect(30, 450, 420, 140, 40, fill=WHITE, opacity=0.6) + row)


# --- avatar editor pages -----------------------------------------------------------------------

def backdrop_pink(d):
    return rect(0, 0, W, H, 0, fill=d.lin([(0, "#FFE3EF"), (1, "#FFF6FA")]))


def a1(d):
    grid = item_grid(d, 440, [icons.top, icons.dress, icons.skirt, icons.bag])
    return frame(d, backdrop_pink(d) + at(160, 60, 1.0, scenery.girl(d))
                 + menu_area(d, 400, AVATAR_TABS, 4) + grid
                 + arrow(300, 600, 420, 600) + arrow(180, 600, 60, 600) + tap(d, 135, 560, 36))


def a2(d):
    buttons = (sprite(d, "Window_Small", 40, 380, 400) + sprite(d, "Button_SaveAvatar", 80, 500, 150)
               + sprite(d, "Button_DeleteAvatar", 250, 500, 150))
    return frame(d, backdrop_pink(d) + at(150, 40, 1.0, scenery.girl(d))
                 + sprite(d, "RoundButton_Scene", 370, 30, 84) + tap(d, 412, 72, 44)
                 + buttons + tap(d, 155, 530, 40))


def a3(d):
    swatches = ""
    cols = ["#FFE7D6", "#F7CDB0", "#E8B08C", "#C88B66", "#9C6548", "#6E4532"]
    for i, c in enumerate(cols):
        swatches += circle(70 + i * 68, 540, 26, fill=c, **ink(4))
    panel = (sprite(d, "ColorPanel", 20, 440, 440)
             + sprite(d, "084", 40, 400, 120) + sprite(d, "085", 180, 400, 120) + sprite(d, "085", 320, 400, 120)
             + glyph(d, icons.skin, 78, 402, 44) + glyph(d, icons.hair, 218, 404, 40) + glyph(d, icons.eye, 358,
                                                                                            404, 40))
    return frame(d, backdrop_pink(d) + at(160, 30, 1.0, scenery.girl(d))
                 + sprite(d, "RoundButton_Palette", 376, 30, 80) + panel + swatches
                 + sprite(d, "Mark_Color", 172, 506, 68) + tap(d, 206, 540, 36))


def a4(d):
    return frame(d, backdrop_pink(d) + at(160, 40, 1.0, scenery.girl(d))
                 + menu_area(d, 400, AVATAR_TABS, 4)
                 + tap(d, 10 + 4 * 460 / 6 + 38, 440, 40)
                 + sprite(d, "068", 60, 520, 90) + tap(d, 105, 570, 44)
                 + sprite(d, "069", 330, 520, 90)
                 + glyph(d, icons.cross, 392, 508, 44))


def a5(d):
    bag = glyph(d, icons.bag, 60, 220, 100)
    bag_m = g(glyph(d, icons.bag, 0, 0, 100), transform="translate(420 220) scale(-1 1)")
    return frame(d, backdrop_pink(d) + at(160, 60, 1.0, scenery.girl(d)) + bag + bag_m
                 + sprite(d, "067", 196, 480, 90) + tap(d, 241, 530, 50))


# A close look at the girl's ear and star earring, so the hook under or over her fringe shows.
A6_EAR_VIEW = (10, -330, 230, -96)


def a6(d):
    def head(x, over):
        return (rect(x, 80, 210, 224, 30, fill=WHITE)
                + at(x, 80, 1.0, scenery.girl_head(d, 210, 224, A6_EAR_VIEW, earring=3, over=over))
                + rect(x, 80, 210, 224, 30, fill="none", stroke=BASE["Lavender"], stroke_width=5))
    return frame(d, backdrop_pink(d) + head(20, False) + head(250, True)
                 + sprite(d, "Icon_Layer", 80, 320, 70) + glyph(d, icons.arrow_down, 150, 330, 50)
                 + sprite(d, "Icon_Layer", 310, 320, 70) + glyph(d, icons.arrow_up, 380, 330, 50)
                 + sprite(d, "070", 196, 470, 90) + tap(d, 241, 520, 50))


PAGES = [
    ("S1", s1, "[ Avatar ]: the avatar strip, tapping '+' on a free position"),
    ("S2", s2, "[ Item ]: scrolling the item grid and its scroll bar"),
    ("S3", s3, "[ Drag & Drop ]: dragging an item onto the avatar"),
    ("S4", s4, "[ Speech Bubble ]: tapping the middle to type, dragging to move"),
    ("S5", s5, "[ Delete ]: dragging to the trash can, the delete-all button at the bottom left"),
    ("S6", s6, "[ Mirror ]: the mirror button on, a placed item reversed"),
    ("S7", s7, "[ Save / Load ]: a title field and the page number"),
    ("S8", s8, "[ Screenshot / Share / Video ]: the whole-screen button and the three capture buttons"),
    ("A1", a1, "[ Category and Item ]: tabs and the scrolling item grid"),
    ("A2", a2, "[ Decorate Background ]: the return button and Save / Delete"),
    ("A3", a3, "[ Change Color ]: the colour window with skin, hair and eye tabs"),
    ("A4", a4, "[ Delete ]: choosing a category, the delete button usable and greyed"),
    ("A5", a5, "[ Mirror ]: the mirror button on, an item worn reversed"),
    ("A6", a6, "[ Layer Switch ]: the layer button, earrings under and over the bangs"),
]


def entries():
    return [Entry(f"Tutorial/{name}", W, H, f"draft tutorial page {name[1]} {text_}",
                  "scene editor tutorial window (Img_Capture)" if name[0] == "S"
                  else "avatar editor tutorial window (Img_Capture)", fn, "Tutorial pages")
            for name, fn, text_ in PAGES]
