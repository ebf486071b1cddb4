# SPDX-License-Identifier: MIT
"""UI atlas sprites with plain English names: windows, buttons, controls, icons."""

import games
import icons
from registry import Entry
from svg import at, circle, g, path, rect
from style import BASE, CREAM, DEEP, HUES, INK, INK_SOFT, LIGHT, WHITE
from widgets import candy, card, pill_button, round_button

A = "Atlas/UI.atlas/"
ALL = "all screens"
BOTH = "avatar and scene editors"


def _e(name, w, h, meaning, screen, draw, group):
    return Entry(A + name, w, h, meaning, screen, draw, group)


# --- windows and panels ------------------------------------------------------------------

def _window(w, h):
    def draw(d):
        # A soft pink band at the top carries the title ribbon; tiny hearts keep the corners friendly.
        band = d.clip(rect(8, 8, w - 16, h - 22, 38))
        return (card(d, 0, 0, w, h, r=44, fill=CREAM, border=BASE["Lavender"], bw=8)
                + g(rect(0, 0, w, 92, 0, fill=LIGHT["Pink"]),
                    path("M0 90 " + "".join(f"Q{x + 20} 112 {x + 40} 90 " for x in range(0, int(w), 40))
                         + f"L{w} 80 L0 80 Z", fill=LIGHT["Pink"]),
                    clip_path=band)
                + rect(24, 24, w - 48, h - 54, 28, fill="none", stroke=LIGHT["Lavender"], stroke_width=3,
                       stroke_dasharray="10 8", stroke_linecap="round")
                + icons.heart_shape(44, h - 48, 9, BASE["Pink"]) + icons.heart_shape(w - 44, h - 48, 9, BASE["Pink"]))
    return draw


def _ribbon(d):
    w, h = 440, 96
    light, base, deep = HUES["Pink"]
    face = d.lin([(0, light), (0.5, base), (1, base)])
    return (path(f"M0 30 L56 30 L56 86 L0 86 L20 58 Z", fill=deep)
            + path(f"M{w} 30 L{w-56} 30 L{w-56} 86 L{w} 86 L{w-20} 58 Z", fill=deep)
            + path(f"M40 8 L{w-40} 8 L{w-40} 74 L40 74 Z", fill=face, stroke=deep, stroke_width=4)
            + path(f"M40 74 L56 86 L56 74 Z M{w-40} 74 L{w-56} 86 L{w-56} 74 Z", fill=INK, opacity=0.45)
            + path(f"M52 18 L{w-52} 18", stroke=WHITE, stroke_width=3, stroke_dasharray="8 8",
                   stroke_linecap="round", opacity=0.8))


def _backdrop(d):
    return rect(0, 0, 64, 64, fill="#3A2548", opacity=0.55)


def _white(d):
    return rect(0, 0, 16, 16, fill=WHITE)


def _panel(w, h, border=None, fill=WHITE):
    def draw(d):
        return (rect(2, 6, w - 4, h - 6, 26, fill=BASE["Lavender"], opacity=0.25)
                + rect(3, 3, w - 6, h - 10, 24, fill=fill, stroke=border or LIGHT["Lavender"], stroke_width=5))
    return draw


def _menu_panel(d):
    w, h = 420, 680
    return card(d, 0, 0, w, h, r=40, fill=CREAM, border=BASE["Pink"], bw=8, stitch=LIGHT["Lavender"])


def _menu_item(d):
    w, h = 372, 92
    return (rect(2, 8, w - 4, h - 8, 30, fill=LIGHT["Lavender"])
            + rect(3, 3, w - 6, h - 12, 28, fill=WHITE, stroke=BASE["Lavender"], stroke_width=4))


def _tab_bar(d):
    w, h = 720, 112
    fill = d.lin([(0, LIGHT["Lavender"]), (1, WHITE)])
    return (rect(0, 10, w, h - 10, 0, fill=fill)
            + path(f"M0 12 L{w} 12", stroke=BASE["Lavender"], stroke_width=5)
            + "".join(circle(x, 4, 5, fill=BASE["Pink"], opacity=0.7) for x in range(24, w, 48)))


def _item_panel(d):
    w, h = 720, 260
    return (rect(0, 0, w, h, 0, fill=CREAM)
            + rect(0, 0, w, 10, 0, fill=LIGHT["Pink"])
            + "".join(circle(x, h - 8, 4, fill=LIGHT["Lavender"]) for x in range(18, w, 36)))


def _color_panel(d):
    return card(d, 0, 0, 700, 300, r=36, fill=WHITE, border=BASE["Pink"], bw=6)


def _banner(d):
    w, h = 720, 112
    stripes = "".join(path(f"M{x} 0 L{x+40} 0 L{x+40-h} {h} L{x-h} {h} Z", fill=WHITE, opacity=0.35)
                      for x in range(0, w + h, 80))
    return rect(0, 0, w, h, 0, fill=LIGHT["Lavender"]) + stripes + rect(0, h - 5, w, 5, 0, fill=BASE["Lavender"])


def _recording(d):
    w, h = 520, 300
    return (card(d, 0, 0, w, h, r=40, fill=WHITE, border=BASE["Peach"], bw=8)
            + at(w / 2 - 28, 22, 0.56, icons.record(d)))


# --- buttons -------------------------------------------------------------------------------

def _pill(w, h, hue, glyph=None, faded=False):
    def draw(d):
        body = pill_button(d, w, h, hue)
        if glyph is None:
            return body
        gs = h * 0.72
        lip = max(4, round(h * 0.08))
        gl = at(w / 2 - gs / 2, (h - lip) / 2 - gs / 2, gs / 100, glyph(d))
        return body + (g(gl, opacity=0.4) if faded else gl)
    return draw


def _round(size, hue, glyph, scale=0.58):
    return lambda d: round_button(d, size, hue, glyph, scale)


def _play_button(d):
    w, h = 360, 150
    # Only the play sign on the button: a child reads it at once, no sparkle competes with it.
    return candy(d, 0, 0, w, h, "Pink") + at(w / 2 - 48, 17, 1.05, icons.play(d))


# --- controls ------------------------------------------------------------------------------

def _slider_back(d):
    w, h = 480, 40
    return (rect(2, 4, w - 4, h - 4, 18, fill=BASE["Lavender"], opacity=0.35)
            + rect(3, 3, w - 6, h - 10, 15, fill=WHITE, stroke=BASE["Lavender"], stroke_width=4))


def _slider_fill(d):
    w, h = 480, 40
    face = d.lin([(0, LIGHT["Pink"]), (1, BASE["Pink"])])
    return (rect(3, 3, w - 6, h - 10, 15, fill=face, stroke=DEEP["Pink"], stroke_width=3)
            + rect(14, 8, w - 28, 5, 2.5, fill=WHITE, opacity=0.7))


def _slider_handle(d):
    from widgets import candy_circle
    return candy_circle(d, 36, 36, 34, "Yellow") + icons.heart_shape(36, 34, 12, WHITE)


def _dropdown(d):
    w, h = 480, 84
    return (rect(2, 8, w - 4, h - 8, 26, fill=BASE["Lavender"], opacity=0.35)
            + rect(3, 3, w - 6, h - 12, 24, fill=WHITE, stroke=BASE["Lavender"], stroke_width=5)
            + rect(w - 86, 10, 72, h - 26, 18, fill=LIGHT["Lavender"]))


def _dropdown_arrow(d):
    return path("M8 14 L36 14 L22 32 Z", fill=DEEP["Lavender"], stroke=DEEP["Lavender"], stroke_width=5,
                stroke_linejoin="round")


def _dropdown_list(d):
    return card(d, 0, 0, 480, 440, r=28, fill=WHITE, border=BASE["Lavender"], bw=5)


def _dropdown_item(selected):
    def draw(d):
        w, h = 456, 72
        if selected:
            return rect(4, 4, w - 8, h - 8, 20, fill=LIGHT["Pink"], stroke=BASE["Pink"], stroke_width=3)
        return rect(4, 4, w - 8, h - 8, 20, fill=WHITE)
    return draw


def _input(w, h=84):
    def draw(d):
        return (rect(3, 3, w - 6, h - 6, 22, fill=WHITE, stroke=BASE["Sky"], stroke_width=5)
                + rect(12, 10, w - 24, 8, 4, fill=LIGHT["Sky"]))
    return draw


def _item_button(d):
    return (rect(2, 6, 96, 94, 22, fill=LIGHT["Lavender"])
            + rect(3, 3, 94, 90, 20, fill=WHITE, stroke=LIGHT["Lavender"], stroke_width=4))


def _mark(d):
    return (rect(3, 3, 94, 94, 20, fill="none", stroke=BASE["Pink"], stroke_width=6)
            + circle(84, 16, 14, fill=BASE["Pink"], stroke=WHITE, stroke_width=3)
            + path("M77 16 L82 21 L91 11", fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round",
                   stroke_linejoin="round"))


def _mark_color(d):
    return (circle(32, 32, 28, fill="none", stroke=WHITE, stroke_width=6)
            + circle(32, 32, 28, fill="none", stroke=BASE["Pink"], stroke_width=3.5)
            + circle(51, 13, 10, fill=BASE["Pink"], stroke=WHITE, stroke_width=2.5)
            + path("M46 13 L50 17 L56 9", fill="none", stroke=WHITE, stroke_width=3, stroke_linecap="round",
                   stroke_linejoin="round"))


def _toggle(on):
    def draw(d):
        w, h = 128, 68
        track = BASE["Mint"] if on else BASE["Grey"]
        knob_x = w - 34 if on else 34
        return (rect(3, 6, w - 6, h - 10, (h - 10) / 2, fill=track, stroke=DEEP["Mint"] if on else DEEP["Grey"],
                     stroke_width=4)
                + circle(knob_x, h / 2 + 1, 24, fill=WHITE, stroke=INK_SOFT, stroke_width=3)
                + (path(f"M{knob_x-9} {h/2+1} L{knob_x-2} {h/2+8} L{knob_x+10} {h/2-6}", fill="none",
                        stroke=DEEP["Mint"], stroke_width=5, stroke_linecap="round", stroke_linejoin="round")
                   if on else ""))
    return draw


def _trash_area(d):
    # Drawn in white and light greys: the scene editor tints it dark red, armed brighter red.
    s = 260
    can = g(icons.trash(d), transform="translate(55 52) scale(1.5)")
    grey = can.replace(INK, "#9A9A9A").replace(BASE["Pink"], "#C8C8C8")
    return (circle(s / 2, s / 2, s / 2 - 4, fill=WHITE)
            + circle(s / 2, s / 2, s / 2 - 18, fill="none", stroke="#D8D8D8", stroke_width=6,
                     stroke_dasharray="18 14", stroke_linecap="round")
            + grey)


def _icon_card(glyph, size=140, hue="Pink"):
    def draw(d):
        return at((size - 120) / 2, (size - 120) / 2, 1.2, glyph(d))
    return draw


def _avatar_slot(empty):
    w, h = 200, 236

    def draw(d):
        if not empty:
            return (rect(2, 8, w - 4, h - 8, 30, fill=BASE["Lavender"], opacity=0.3)
                    + rect(3, 3, w - 6, h - 12, 28, fill=WHITE, stroke=BASE["Lavender"], stroke_width=5)
                    + path(f"M10 {h-60} Q{w/2} {h-90} {w-10} {h-60} L{w-10} {h-38} Q{w-10} {h-12} {w-34} {h-12} "
                           f"L34 {h-12} Q10 {h-12} 10 {h-38} Z", fill=LIGHT["Mint"]))
        return (rect(3, 3, w - 6, h - 12, 28, fill=LIGHT["Lavender"], stroke=BASE["Lavender"], stroke_width=5,
                     stroke_dasharray="16 10")
                + g(round_button(d, 110, "Mint", icons.plus, 0.6), transform=f"translate({w/2-55} {h/2-62})"))
    return draw


def _thumb_frame(d):
    w, h = 212, 220
    return (rect(2, 8, w - 4, h - 8, 16, fill=BASE["Lavender"], opacity=0.3)
            + rect(4, 4, w - 8, h - 12, 14, fill="none", stroke=WHITE, stroke_width=8)
            + rect(4, 4, w - 8, h - 12, 14, fill="none", stroke=BASE["Lavender"], stroke_width=3))


def _thumb_empty(d):
    w, h = 200, 206
    return (rect(2, 2, w - 4, h - 4, 12, fill=LIGHT["Lavender"])
            + g(at(w / 2 - 40, h / 2 - 40, 0.8, icons.backgrounds(d)), opacity=0.35))


def _page_box(d):
    w, h = 150, 64
    return rect(3, 3, w - 6, h - 6, 22, fill=WHITE, stroke=BASE["Yellow"], stroke_width=5)


def _hand(d):
    # Pointing hand used by the tutorial pages to show where to tap.
    return (path("M40 92 Q22 92 18 74 L12 52 Q10 44 18 44 Q24 44 26 52 L30 62 L30 18 Q30 8 39 8 Q48 8 48 18 "
                 "L48 44 Q56 38 62 46 Q70 40 76 48 Q86 46 86 58 L86 72 Q86 92 66 92 Z",
                 fill="#FFE7D6", stroke=INK, stroke_width=4, stroke_linejoin="round")
            + path("M48 44 L48 60 M62 46 L62 60 M76 48 L76 60", fill="none", stroke=INK, stroke_width=3,
                   stroke_linecap="round"))


# --- the list -------------------------------------------------------------------------------

ROUND_TOOLS = [
    # name, glyph, hue, where
    ("Camera", icons.camera, "Pink", "scene editor full-screen view: picture button"),
    ("Gif", icons.gif, "Peach", "scene editor full-screen view: GIF button"),
    ("Share", icons.share, "Mint", "scene editor full-screen view: share button"),
    ("FullScreen", icons.fullscreen, "Sky", "scene editor: full-screen view button"),
    ("FullScreenExit", icons.fullscreen_exit, "Lavender", "scene editor full-screen view: cancel button"),
    ("Save", icons.save, "Sky", "save/load window: save a slot"),
    ("Load", icons.load, "Mint", "save/load window: load a slot"),
    ("Delete", icons.trash, "Pink", "save/load window: delete a slot; avatar strip: delete"),
    ("Edit", icons.edit, "Sky", "scene editor avatar strip: edit a saved avatar"),
    ("Palette", icons.palette, "Pink", "avatar editor: open/close the colour window"),
    ("Surprise", icons.surprise, "Mint", "avatar editor tool row: dress her in a surprise outfit"),
    ("Settings", icons.gear, "Lavender", "editor menus: settings"),
    ("Tutorial", icons.question, "Sky", "editor menus: tutorial"),
    ("MoreGames", icons.moregames, "Mint", "main menu other-games button; editor menus"),
    ("Review", icons.star, "Pink", "main menu: review button"),
    ("Privacy", icons.privacy, "Mint", "main menu: privacy-policy link"),
    ("Exit", icons.exit_door, "Peach", "main menu: exit; editor menus: leave game"),
    ("Home", icons.home, "Pink", "spare: back to the main menu"),
    ("Scene", icons.scene, "Sky", "avatar editor: return to the scene editor"),
    ("Avatar", icons.dress, "Pink", "spare: go to the avatar editor"),
    ("Reset", icons.reset, "Mint", "editor menus: reset"),
    ("Debug", icons.debug, "Grey", "avatar editor: position-adjust panel button (debug builds)"),
    ("Music", icons.music, "Pink", "settings window: music volume label"),
    ("Sound", icons.sound, "Sky", "settings window: sound volume label"),
    ("Language", icons.language, "Mint", "settings window: language label"),
]

BUTTON_HUES = ["Pink", "Lavender", "Mint", "Yellow", "Sky", "Peach", "Grey"]


def entries():
    out = []
    W = "Windows and panels"
    out += [
        _e("Window", 620, 760, "window background: cream card, lavender rim, pink stitching", "settings, age, "
           "review, more-games windows", _window(620, 760), W),
        _e("Window_Large", 680, 1040, "tall window background", "save/load and tutorial windows",
           _window(680, 1040), W),
        _e("Window_Small", 600, 460, "short window background", "editors' message windows",
           _window(600, 460), W),
        _e("Ribbon", 440, 96, "pink title ribbon laid over a window's top edge (text goes on it)", "windows",
           _ribbon, W),
        _e("Backdrop", 64, 64, "backdrop panel behind a window: plum at 55 % opacity, stretch over the "
           "whole screen", "every window (GO_Panel)", _backdrop, W),
        _e("White", 16, 16, "plain white square: camera flash, fills, tint base", "scene editor (GO_Flash)",
           _white, W),
        _e("Panel", 600, 220, "white inner panel with soft rim", "save/load slots, more-games entries",
           _panel(600, 220), W),
        _e("Panel_Small", 280, 120, "small white inner panel", "labels, read-outs, age display",
           _panel(280, 120), W),
        _e("MenuPanel", 420, 680, "background of an editor's menu list", BOTH + " (GO_SubMenu)", _menu_panel, W),
        _e("MenuItem", 372, 92, "one entry of an editor's menu (icon left, text right)", BOTH, _menu_item, W),
        _e("TabBar", 720, 112, "strip behind a row of category tabs", BOTH, _tab_bar, W),
        _e("ItemPanel", 720, 260, "background of the item grids area", BOTH, _item_panel, W),
        _e("ColorPanel", 700, 300, "colour window background (palette tabs sit on its top edge)",
           "avatar editor (GO_WindowColor)", _color_panel, W),
        _e("BannerPlaceholder", 720, 112, "stands for the banner advert in the layout", BOTH + " (GO_BannerAds)",
           _banner, W),
        _e("RecordingPanel", 520, 300, "GIF recording overlay card (waiting text and percent go on it)",
           "scene editor (GO_Recording)", _recording, W),
        _e("PageBox", 150, 64, "page caption box", "avatar strip, save/load window", _page_box, W),
        _e("InputField", 240, 84, "text field box for page numbers", "avatar strip page field, save/load page "
           "field", _input(240), W),
        _e("InputField_Wide", 420, 84, "text field box for titles", "save/load window title fields",
           _input(420), W),
    ]
    B = "Buttons"
    for hue in BUTTON_HUES:
        out.append(_e(f"Button_{hue}", 260, 100, f"big rounded candy button, {hue.lower()}"
                      + (" (disabled look)" if hue == "Grey" else "") + "; text goes on it", ALL,
                      _pill(260, 100, hue), B))
        out.append(_e(f"Button_{hue}_Small", 160, 76, f"small candy button, {hue.lower()}", ALL,
                      _pill(160, 76, hue), B))
    out += [
        _e("Button_Play", 360, 150, "main menu Play button (play triangle, no text)", "main menu", _play_button, B),
        _e("Button_Okay", 240, 100, "Okay: mint with check mark", "message windows", _pill(240, 100, "Mint",
                                                                                       icons.check), B),
        _e("Button_Accept", 240, 100, "Accept: pink with check mark", "message windows",
           _pill(240, 100, "Pink", icons.check), B),
        _e("Button_Cancel", 240, 100, "Cancel: lavender with cross", "message windows",
           _pill(240, 100, "Lavender", icons.cross), B),
        _e("Button_SaveAvatar", 240, 100, "Save the avatar (save symbol)", "avatar message window",
           _pill(240, 100, "Sky", icons.save), B),
        _e("Button_DeleteAvatar", 240, 100, "Delete the edits / confirm a delete (trash can)", "message windows",
           _pill(240, 100, "Pink", icons.trash), B),
        _e("Button_PlayNow", 200, 80, "more-games entry button (text \"Play Now\" goes on it)", "more-games window",
           _pill(200, 80, "Yellow"), B),
        _e("Close", 84, 84, "close button of a window (pink, white cross)", "every window",
           _round(84, "Pink", icons.cross, 0.6), B),
        _e("Menu", 112, 112, "editor menu button (three bars)", BOTH, _round(112, "Lavender", icons.menu), B),
        _e("Arrow_Left", 96, 96, "previous page / left arrow", "tutorials, avatar strip, save/load, age window",
           _round(96, "Yellow", icons.arrow_left, 0.5), B),
        _e("Arrow_Right", 96, 96, "next page / right arrow", "tutorials, avatar strip, save/load, age window",
           _round(96, "Yellow", icons.arrow_right, 0.5), B),
        _e("Arrow_Up", 96, 96, "up arrow", "position-adjust panel", _round(96, "Yellow", icons.arrow_up, 0.5), B),
        _e("Arrow_Down", 96, 96, "down arrow", "position-adjust panel",
           _round(96, "Yellow", icons.arrow_down, 0.5), B),
        _e("Plus", 96, 96, "plus button", "age window (age + 1)", _round(96, "Mint", icons.plus, 0.55), B),
        _e("Minus", 96, 96, "minus button", "age window (age - 1)", _round(96, "Pink", icons.minus, 0.55), B),
    ]
    for name, glyph, hue, where in ROUND_TOOLS:
        out.append(_e(f"RoundButton_{name}", 112, 112, f"round {hue.lower()} button with the {name} symbol",
                      where, _round(112, hue, glyph), "Round tool buttons"))
    out.append(_e("RoundButton_Small_Edit", 68, 68, "small edit button (pencil)", "scene editor avatar strip "
                  "(GO_AvatarEditButton)", _round(68, "Sky", icons.edit, 0.62), "Round tool buttons"))
    out.append(_e("RoundButton_Small_Delete", 68, 68, "small delete button (trash can)", "scene editor avatar "
                  "strip (GO_AvatarDeleteButton)", _round(68, "Pink", icons.trash, 0.62), "Round tool buttons"))
    C = "Controls"
    out += [
        _e("Slider_Background", 480, 40, "slider track", "settings window, age window", _slider_back, C),
        _e("Slider_Fill", 480, 40, "slider fill (drawn filled from the left)", "settings window, age window",
           _slider_fill, C),
        _e("Slider_Handle", 72, 72, "slider knob (yellow with a heart)", "settings window, age window",
           _slider_handle, C),
        _e("Dropdown", 480, 84, "drop-down box (text left, arrow in the right well)", "settings window "
           "(D_Language)", _dropdown, C),
        _e("Dropdown_Arrow", 44, 44, "drop-down arrow", "settings window", _dropdown_arrow, C),
        _e("Dropdown_List", 480, 440, "opened drop-down list background", "settings window", _dropdown_list, C),
        _e("Dropdown_Item", 456, 72, "drop-down list entry", "settings window", _dropdown_item(False), C),
        _e("Dropdown_ItemSelected", 456, 72, "drop-down list entry, chosen", "settings window",
           _dropdown_item(True), C),
        _e("Toggle_On", 128, 68, "switch on (mint, knob right, check)", "spare", _toggle(True), C),
        _e("Toggle_Off", 128, 68, "switch off (grey, knob left)", "spare", _toggle(False), C),
        _e("ItemButton", 100, 100, "item grid button background (the item picture goes on it)", BOTH
           + " item grids", _item_button, C),
        _e("Mark", 100, 100, "selection mark of an item grid button (pink ring, corner check)", BOTH
           + " item grids (GO_Selected)", _mark, C),
        _e("Mark_Color", 64, 64, "selection mark of a colour grid button", "avatar editor colour grids",
           _mark_color, C),
        _e("TrashArea", 260, 260, "trash area drawn in white and greys: the scene editor tints it "
           "#781919C8 / #DC3232C8", "scene editor (GO_TrashArea)", _trash_area, C),
        _e("Trash_Closed", 140, 140, "trash can, lid closed (colour)", "scene editor, tutorials",
           _icon_card(icons.trash), C),
        _e("Trash_Open", 140, 140, "trash can, lid open (colour)", "scene editor, tutorials",
           _icon_card(icons.trash_open), C),
        _e("AvatarSlot", 200, 236, "frame of a used avatar-strip position (preview figure stands on it)",
           "scene editor avatar strip", _avatar_slot(False), C),
        _e("AvatarSlot_Empty", 200, 236, "free avatar-strip position with the '+' add-avatar button",
           "scene editor avatar strip (GO_EmptyImg)", _avatar_slot(True), C),
        _e("ThumbFrame", 212, 220, "frame over a save-slot thumbnail", "save/load window", _thumb_frame, C),
        _e("ThumbEmpty", 200, 206, "placeholder of a free save slot", "save/load window", _thumb_empty, C),
        _e("Hand", 100, 100, "pointing hand (where to tap)", "tutorial pages, hints", _hand, C),
    ]
    I = "Icons"
    for name, glyph in icons.TOOLS.items():
        out.append(_e(f"Icon_{name}", 80, 80, f"bare {name} symbol to lay on buttons or menu entries", ALL,
                      (lambda gl: lambda d: at(0, 0, 0.8, gl(d)))(glyph), I))
    for i, game in enumerate(games.GAMES, 1):
        out.append(_e(f"GameIcon_{i}", 120, 120, f"icon of the other game {i}, \"{game.title}\"",
                      "more-games window", (lambda gm: lambda d: games.icon(d, gm, 120))(game), "Other games"))
    return out
