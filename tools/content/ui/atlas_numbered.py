# SPDX-License-Identifier: MIT
"""UI atlas sprites whose names are three-digit numbers, as the screens ask for them by number."""

import icons
from registry import Entry
from svg import at, circle, g, path, rect
from style import BASE, DEEP, HUES, LIGHT, WHITE
from widgets import candy, round_button, tab

ATLAS = "Atlas/UI.atlas/"
AV = "avatar editor"
SC = "scene editor"

AVATAR_TAB = (100, 100)
SCENE_TAB = (116, 100)
TOOL = 112


def _tab_sprite(glyph, w, h, selected):
    def draw(d):
        gs = 72 if selected else 62
        body = tab(d, w, h, "Pink", selected)
        lift = -2 if selected else 2
        return body + at(w / 2 - gs / 2, h / 2 - gs / 2 + lift, gs / 100, glyph(d))
    return draw


def _badge(on):
    """Small corner light that tells a toggle's state without relying on colour alone."""
    def draw(d):
        if on:
            return (circle(92, 20, 16, fill=BASE["Mint"], stroke=WHITE, stroke_width=4)
                    + path("M84 20 L90 26 L100 14", fill="none", stroke=WHITE, stroke_width=4.5,
                           stroke_linecap="round", stroke_linejoin="round"))
        return circle(92, 20, 14, fill="#E6E0EC", stroke=WHITE, stroke_width=4)
    return draw


def _tool(glyph, hue, enabled=True, badge=None):
    def draw(d):
        if enabled:
            out = round_button(d, TOOL, hue, glyph)
        else:
            out = round_button(d, TOOL, "Grey") + g(at(TOOL / 2 - 32, TOOL / 2 - 36, 0.64, glyph(d)), opacity=0.4)
        if badge is not None:
            out += badge(d)
        return out
    return draw


def _palette_tab(selected):
    w, h = 200, 76

    def draw(d):
        shape = f"M6 {h} L6 22 Q6 6 22 6 L{w-22} 6 Q{w-6} 6 {w-6} 22 L{w-6} {h} Z"
        if selected:
            return (path(shape, fill=WHITE, stroke=DEEP["Pink"], stroke_width=5)
                    + rect(40, 12, w - 80, 6, 3, fill=BASE["Pink"]))
        shape_low = f"M10 {h} L10 30 Q10 16 24 16 L{w-24} 16 Q{w-10} 16 {w-10} 30 L{w-10} {h} Z"
        return path(shape_low, fill=LIGHT["Lavender"], stroke=BASE["Lavender"], stroke_width=4)
    return draw


def _accept(enabled):
    w, h = 240, 100

    def draw(d):
        if enabled:
            return candy(d, 0, 0, w, h, "Mint") + at(w / 2 - 34, 8, 0.68, icons.check(d))
        return candy(d, 0, 0, w, h, "Grey") + g(at(w / 2 - 34, 8, 0.68, icons.check(d)), opacity=0.35)
    return draw


BAR = (560, 44)


def _bar_back(hue):
    w, h = BAR

    def draw(d):
        light, base, deep = HUES[hue]
        return (rect(2, 4, w - 4, h - 4, h / 2 - 2, fill=deep, opacity=0.35)
                + rect(3, 2, w - 6, h - 6, (h - 6) / 2, fill=WHITE, stroke=base, stroke_width=4)
                + rect(10, 8, w - 20, 6, 3, fill=light))
    return draw


def _bar_fill(hue, second):
    w, h = BAR

    def draw(d):
        light, base, deep = HUES[hue]
        face = d.lin([(0, light), (0.4, base), (1, deep)])
        band = d.lin([(0, HUES[second][1]), (1, base)], x2=1, y2=0)
        # Inset by the background's rim, so the rim stays visible around the fill.
        return (rect(7, 6, w - 14, h - 14, (h - 14) / 2, fill=face)
                + rect(7, 6, w - 14, h - 14, (h - 14) / 2, fill=band, opacity=0.35)
                + rect(18, 10, w - 36, 6, 3, fill=WHITE, opacity=0.7))
    return draw


AVATAR_LABELS = ["eyebrows", "eyes", "mouths", "face shapes", "face adornments (cheek blush)",
                 "front hair (bangs)", "back hair", "extra hair pieces", "tops", "pants (list J)",
                 "skirts (list K)", "poses", "socks", "shoes", "necklaces", "earrings", "hats", "glasses", "bags",
                 "wings", "tails"]
SCENE_LABELS = ["Avatar: the avatar strip", "Etc: loose items", "Pet", "SpeechBubble", "Font: text stickers",
                "Background"]


def entries():
    out = []
    for k, (name, glyph) in enumerate(icons.AVATAR_CATEGORIES):
        letter = chr(ord("A") + k)
        for sel in (False, True):
            num = 2 * k + (1 if sel else 0)
            out.append(Entry(ATLAS + f"{num:03d}", *AVATAR_TAB,
                             f"tab {k}, {letter} {AVATAR_LABELS[k]}: {'open' if sel else 'closed'}",
                             AV + ": category tab row", _tab_sprite(glyph, *AVATAR_TAB, sel), "Avatar editor tabs"))
    for c, (name, glyph) in enumerate(icons.SCENE_CATEGORIES):
        for sel in (False, True):
            num = 42 + 2 * c + (1 if sel else 0)
            out.append(Entry(ATLAS + f"{num:03d}", *SCENE_TAB,
                             f"tab of category {c}, {SCENE_LABELS[c]}: {'selected' if sel else 'not selected'}",
                             SC + ": category bar", _tab_sprite(glyph, *SCENE_TAB, sel), "Scene editor tabs"))
    both = "avatar and scene editors"
    grp = "Numbered tool buttons"
    out += [
        Entry(ATLAS + "066", TOOL, TOOL, "mirror toggle off (grey corner light)", both,
              _tool(icons.mirror, "Lavender", badge=_badge(False)), grp),
        Entry(ATLAS + "067", TOOL, TOOL, "mirror toggle on (mint corner check)", both,
              _tool(icons.mirror, "Pink", badge=_badge(True)), grp),
        Entry(ATLAS + "068", TOOL, TOOL, "remove / delete-all button usable", both,
              _tool(icons.trash, "Pink"), grp),
        Entry(ATLAS + "069", TOOL, TOOL, "remove / delete-all button not usable (greyed): categories that "
              "cannot be removed, the scene Background category", both, _tool(icons.trash, "Pink", False), grp),
        Entry(ATLAS + "070", TOOL, TOOL, "layer switch button usable (open category has a layer switch)", AV,
              _tool(icons.layer, "Lavender"), grp),
        Entry(ATLAS + "071", TOOL, TOOL, "layer switch button not usable (greyed)", AV,
              _tool(icons.layer, "Lavender", False), grp),
        Entry(ATLAS + "074", TOOL, TOOL, "item-menu toggle while unfolded: arrow down (tap folds the menu)", SC,
              _tool(icons.arrow_down, "Yellow"), grp),
        Entry(ATLAS + "075", TOOL, TOOL, "item-menu toggle while folded: arrow up (tap unfolds the menu)", SC,
              _tool(icons.arrow_up, "Yellow"), grp),
        Entry(ATLAS + "084", 200, 76, "colour-window palette tab open (white, pink rim); the layout lays "
              "Icon_Skin / Icon_Hair / Icon_Eye over it", AV + ": colour window", _palette_tab(True), grp),
        Entry(ATLAS + "085", 200, 76, "colour-window palette tab closed (lower, lavender)",
              AV + ": colour window", _palette_tab(False), grp),
        Entry(ATLAS + "088", 240, 100, "age accept button usable (mint, check mark)", "main menu: age window",
              _accept(True), grp),
        Entry(ATLAS + "148", 240, 100, "age accept button not usable at age 0 (greyed)", "main menu: age window",
              _accept(False), grp),
        Entry(ATLAS + "111", *BAR, "loading bar background, going to the avatar editor (pink)", "loading screen",
              _bar_back("Pink"), "Loading bars"),
        Entry(ATLAS + "112", *BAR, "loading bar fill, going to the avatar editor (pink); drawn filled from "
              "the left inside the background's rim, ends 15 units round", "loading screen", _bar_fill("Pink", "Lavender"), "Loading bars"),
        Entry(ATLAS + "143", *BAR, "loading bar background, going to the scene editor (mint)", "loading screen",
              _bar_back("Mint"), "Loading bars"),
        Entry(ATLAS + "144", *BAR, "loading bar fill, going to the scene editor (mint to sky)", "loading screen",
              _bar_fill("Mint", "Sky"), "Loading bars"),
    ]
    return out
