# SPDX-License-Identifier: MIT
"""Plain UI pictures outside the atlas: backgrounds, loading pictures, intro, promotions, app icon."""

import games
import icons
import scenery
from registry import Entry
from svg import at, circle, g, path, rect, text
from style import BASE, DEEP, INK, LIGHT, WHITE, ink
from widgets import cloud, dots_pattern, hills, sparkles

SCREEN = (720, 1280)


def _white(d):
    return rect(0, 0, 64, 64, fill=WHITE)


def _sky(d, top, bottom, w=720, h=1280):
    return rect(0, 0, w, h, fill=d.lin([(0, top), (1, bottom)]))


def _stars(w, h, n, seed, colour=WHITE, keep_clear=()):
    # A fixed pseudo-random scatter keeps the sources identical between runs; sparkles that
    # would land on a button or drawing of the screen (keep_clear: x0, y0, x1, y1) are left out,
    # and so is one that would touch another and read as a blot.
    pts, x = [], seed
    for _ in range(n):
        x = (x * 1103515245 + 12345) % 2 ** 31
        px = x % w
        x = (x * 1103515245 + 12345) % 2 ** 31
        py = x % h
        x = (x * 1103515245 + 12345) % 2 ** 31
        if not any(x0 <= px <= x1 and y0 <= py <= y1 for x0, y0, x1, y1 in keep_clear) \
                and all((px - qx) ** 2 + (py - qy) ** 2 > 44 ** 2 for qx, qy, _ in pts):
            pts.append((px, py, 6 + x % 10))
    return sparkles(pts, colour, 0.85)


# Where the loading screen's layout puts its picture (picture coordinates, y down), with room
# for a sparkle's own size.
LOADING_EASEL = (130, 290, 590, 750)
# The avatar editor's stage panel, on the same background.
AVATAR_STAGE = (50, 100, 670, 920)


def _loading_bg_scene(d):
    w, h = SCREEN
    return (_sky(d, "#CDEBFF", "#F2FBFF")
            # Clouds and sparkles keep off the easel (the loading picture's place in the layout):
            # half hidden behind its frame they read as stray marks.
            + cloud(140, 220, 1.3) + cloud(600, 250, 0.9) + cloud(360, 120, 0.8, opacity=0.8)
            + hills(w, 980, [LIGHT["Mint"], BASE["Mint"]])
            + "".join(icons.flower_shape(x, y, 14, c) for x, y, c in
                      [(80, 1120, BASE["Pink"]), (220, 1180, BASE["Yellow"]), (600, 1100, BASE["Lavender"]),
                       (470, 1200, BASE["Pink"]), (660, 1230, WHITE)])
            + _stars(w, 700, 10, 7, keep_clear=[LOADING_EASEL]))


def _loading_bg_avatar(d):
    w, h = SCREEN
    return (_sky(d, "#FFE3EF", "#FFF6FA")
            + dots_pattern(d, w, h, "#FFFFFF", step=64, r=10, opacity=0.9)
            + g(*[icons.heart_shape(x, y, 20, BASE["Pink"]) for x, y in
                  [(90, 160), (676, 700), (120, 1100), (600, 1040), (360, 1210)]], opacity=0.45)
            # The avatar editor lays its tool buttons down the left and right edges: no sparkle
            # may peek out from behind one, nor through the pale stage beside the girl.
            + _stars(w, h, 12, 11, keep_clear=[(0, 90, 160, 900), (560, 90, 720, 320), AVATAR_STAGE,
                                               LOADING_EASEL]))


def _loading_bg_menu(d):
    w, h = SCREEN
    return (_sky(d, "#E9E0FF", "#FFF1F7")
            + dots_pattern(d, w, h, "#FFFFFF", step=72, r=8, opacity=0.8)
            + cloud(150, 1130, 1.4) + cloud(560, 1180, 1.2)
            + _stars(w, h, 14, 3, keep_clear=[LOADING_EASEL]))


def _loading_scene(d):
    w, h = 440, 440
    return (rect(30, 60, 380, 300, 24, fill=BASE["Peach"], **ink(6))
            + at(48, 78, 1, scenery.little_scene(d, 344, 264))
            + path("M120 360 L80 436 M320 360 L360 436 M220 360 L220 430", fill="none", **ink(10))
            + path("M120 360 L80 436 M320 360 L360 436 M220 360 L220 430", fill="none", stroke=DEEP["Peach"],
                   stroke_width=4, stroke_linecap="round")
            + at(262, 262, 0.84, scenery.mascot(d)) + icons.sparkle_shape(60, 40, 18, BASE["Yellow"]))


def _loading_avatar(d):
    w, h = 440, 440
    return (circle(220, 230, 190, fill=WHITE, opacity=0.8)
            + circle(220, 230, 190, fill="none", stroke=BASE["Pink"], stroke_width=6, stroke_dasharray="14 12")
            + at(140, 70, 1, scenery.girl(d))
            + at(300, 270, 0.55, icons.hat(d)) + at(40, 270, 0.55, icons.shoes(d))
            + at(40, 100, 0.5, icons.top(d)) + at(318, 90, 0.5, icons.necklace(d))
            + icons.sparkle_shape(390, 60, 16, BASE["Yellow"]) + icons.sparkle_shape(60, 400, 12, BASE["Lavender"]))


def _loading_menu(d):
    return at(40, 40, 1.8, scenery.mascot(d)) + icons.sparkle_shape(380, 60, 20, BASE["Yellow"]) \
        + icons.sparkle_shape(60, 380, 14, BASE["Pink"])


# Where the main menu layout puts things (picture coordinates, y down): sparkles and flowers
# keep off them.
MENU_PLAY = (150, 610, 570, 790)
MENU_TITLE = (60, 160, 660, 470)
MENU_BUTTONS = [(10, 1150, 280, 1260), (294, 1134, 426, 1266), (564, 1134, 696, 1266)]


def _menu_background(d):
    w, h = SCREEN
    bunting = []
    cols = [BASE["Pink"], BASE["Yellow"], BASE["Mint"], BASE["Sky"], BASE["Lavender"]]
    for i in range(10):
        x = 8 + i * 72
        y = 40 + 26 * (1 - ((i - 4.5) / 4.5) ** 2)
        bunting.append(path(f"M{x} {y} L{x+64} {y+4} L{x+34} {y+62} Z", fill=cols[i % 5], **ink(3)))
    # The lower third shows what the game is: the girl on a meadow with a few scene things.
    stage = (scenery.emoji_at("deciduous-tree", 606, 905, 230)
             + scenery.emoji_at("house", 470, 930, 150)
             + scenery.emoji_at("balloon", 92, 850, 120, -8)
             + at(150, 780, 1.12, scenery.girl(d))
             + scenery.emoji_at("pet-cat", 405, 1050, 124)
             + scenery.emoji_at("teddy-bear", 520, 1075, 92))
    flowers = [(40, 1120, BASE["Pink"]), (460, 1140, BASE["Yellow"]), (700, 1120, BASE["Lavender"]),
               (290, 1110, WHITE), (545, 1285, BASE["Pink"]), (250, 1280, BASE["Yellow"])]
    return (_sky(d, "#FFE6F1", "#E4F4FF")
            + _stars(w, 900, 22, 5, keep_clear=[MENU_PLAY, MENU_TITLE, (40, 760, 700, 1280)])
            + cloud(110, 520, 1.3) + cloud(620, 500, 1.0) + cloud(420, 800, 0.8, opacity=0.8)
            + path(f"M0 44 Q360 112 720 44", fill="none", **ink(3)) + "".join(bunting)
            + hills(w, 960, [LIGHT["Mint"], BASE["Mint"], "#9BE3C9"])
            + stage
            + "".join(icons.flower_shape(x, y, 16, c) for x, y, c in flowers
                      if not any(x0 - 20 <= x <= x1 + 20 and y0 - 20 <= y <= y1 + 20 for x0, y0, x1, y1 in MENU_BUTTONS)))


# The intro layout's logo box (picture coordinates, y down), with room for a sparkle's size.
INTRO_LOGO = (84, 374, 636, 666)


def _intro_background(d):
    w, h = SCREEN
    glow = d.rad([(0, WHITE), (1, "#FFE3EF", 0)], cx=0.5, cy=0.45, r=0.6)
    # No sparkle behind the logo: it fades in, and one would show through Pom's face meanwhile.
    return (_sky(d, "#FFF3F8", "#EFE8FF") + rect(0, 0, w, h, fill=glow)
            + _stars(w, h, 16, 9, BASE["Pink"], keep_clear=[INTRO_LOGO]))


def _intro_logo(d):
    # The maker's mark: Pom the mascot beside the maker's name in candy lettering.
    w, h = 520, 260
    return (at(10, 30, 1.0, scenery.mascot(d))
            + text(370, 140, "tovarin", 66, fill=WHITE, stroke=DEEP["Pink"], stroke_width=14,
                   stroke_linejoin="round")
            + text(370, 140, "tovarin", 66, fill=BASE["Pink"])
            + text(370, 190, "games for little dreamers", 22, fill=INK, weight="normal")
            + icons.sparkle_shape(490, 60, 16, BASE["Yellow"]))


def _app_icon(d):
    s = 512
    face = d.lin([(0, "#FFD6E8"), (1, "#D8CCFF")])
    return (rect(0, 0, s, s, 112, fill=face)
            + dots_pattern(d, s, s, WHITE, step=64, r=8, opacity=0.6)
            + at(86, 100, 1.7, scenery.mascot(d))
            + icons.sparkle_shape(420, 90, 30, BASE["Yellow"]) + icons.sparkle_shape(90, 420, 20, WHITE))


def _promo(game, lang=0):
    return lambda d: games.banner(d, game, 640, 200, lang)


def entries():
    P = "Plain pictures"
    L = "Loading screen pictures"
    out = [
        Entry("UI/Background", 64, 64, "plain white; the scene editor tints it with a background colour and "
              "draws it filled", "scene editor background (colour entries)", _white, P),
        Entry("UI/MenuBackground", *SCREEN, "main menu full-screen background (sky, clouds, bunting, hills; the girl and scene things on the meadow)",
              "main menu", _menu_background, P),
        Entry("UI/IntroBackground", *SCREEN, "intro full-screen background (soft glow, pink sparkles)", "intro",
              _intro_background, P),
        Entry("UI/IntroLogo", 520, 260, "intro presentation art: Pom the mascot and the maker's name", "intro",
              _intro_logo, P),
        Entry("UI/AppIcon", 512, 512, "application icon (Pom on pastel dots); 768 px when baked", "launcher",
              _app_icon, P),
        Entry("UI/Loading_BS", *SCREEN, "loading background on the way to the scene editor (sky and meadow)",
              "loading screen", _loading_bg_scene, L),
        Entry("UI/Loading_S", 440, 440, "loading picture on the way to the scene editor (easel with a little "
              "scene)", "loading screen", _loading_scene, L),
        Entry("UI/Loading_BA", *SCREEN, "loading background on the way to the avatar editor (pink dots, hearts)",
              "loading screen", _loading_bg_avatar, L),
        Entry("UI/Loading_A", 440, 440, "loading picture on the way to the avatar editor (girl with clothes)",
              "loading screen", _loading_avatar, L),
        Entry("UI/Loading_BM", *SCREEN, "default loading background (the layout's own; on the way to the main "
              "menu)", "loading screen", _loading_bg_menu, L),
        Entry("UI/Loading_M", 440, 440, "default loading picture (Pom; on the way to the main menu)",
              "loading screen", _loading_menu, L),
    ]
    for i, game in enumerate(games.GAMES, 1):
        out.append(Entry(f"UI/Promo_{i}", 640, 200, f"promotion banner {i}: \"{game.title}\" (invented game)",
                         "main menu (GO_TovarinAd" + str(i) + "), house banner advert", _promo(game), "Promotion banners"))
        # The same banner with its texts in each other language: "UI/Promo_<i>_<language index>".
        for lang in sorted(games.LOCAL):
            out.append(Entry(f"UI/Promo_{i}_{lang}", 640, 200, f"promotion banner {i} in language {lang}",
                             "main menu, house banner advert", _promo(game, lang), "Promotion banners"))
    return out
