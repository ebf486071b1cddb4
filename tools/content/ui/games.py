# SPDX-License-Identifier: MIT
"""The maker's five other games (invented for this build): their icons and promotion banners."""

from dataclasses import dataclass
from typing import Callable

import icons
import titles
from svg import at, circle, ellipse, g, path, rect, text
from style import BASE, DEEP, HUES, INK, LIGHT, WHITE, ink
from widgets import candy, cloud, dots_pattern, sparkles

K = ink()


def cupcake(d):
    return (path("M24 56 L76 56 L68 92 L32 92 Z", fill=BASE["Sky"], **K)
            + path("M34 60 L38 90 M50 60 L50 90 M66 60 L62 90", fill="none", **ink(3))
            + path("M18 58 Q12 40 30 38 Q30 18 50 20 Q70 18 70 38 Q88 40 82 58 Z", fill=LIGHT["Pink"], **K)
            + circle(50, 14, 8, fill=icons.RED, **K)
            + "".join(rect(x, y, 8, 3, 1.5, fill=c, transform=f"rotate({r} {x} {y})")
                      for x, y, c, r in [(32, 44, BASE["Yellow"], 30), (48, 32, BASE["Mint"], -20),
                                         (62, 46, BASE["Lavender"], 60), (40, 52, BASE["Sky"], 0)]))


def puppy(d):
    return (ellipse(20, 46, 14, 26, fill=DEEP["Peach"], transform="rotate(20 20 46)", **K)
            + ellipse(80, 46, 14, 26, fill=DEEP["Peach"], transform="rotate(-20 80 46)", **K)
            + ellipse(50, 54, 32, 30, fill=LIGHT["Peach"], **K)
            + ellipse(40, 50, 4, 5, fill=INK) + ellipse(60, 50, 4, 5, fill=INK)
            + ellipse(50, 64, 8, 6, fill=INK)
            + path("M50 70 Q44 78 40 74 M50 70 Q56 78 60 74", fill="none", **ink(3))
            + icons.bow_shape(50, 22, 0.9, BASE["Pink"]))


def garden(d):
    return (path("M50 92 Q46 70 50 50", fill="none", stroke=DEEP["Mint"], stroke_width=6, stroke_linecap="round")
            + path("M50 74 Q30 70 26 56 Q44 56 50 72 Z", fill=BASE["Mint"], **ink(3))
            + icons.flower_shape(50, 38, 26, BASE["Lavender"])
            + path("M84 4 A12 12 0 1 0 96 20 A9 9 0 1 1 84 4 Z", fill=BASE["Yellow"], **ink(3)))


def seashell(d):
    ribs = "".join(path(f"M50 86 L{x} 30", fill="none", **ink(3)) for x in (22, 36, 50, 64, 78))
    return (path("M50 88 Q10 80 12 44 Q16 14 50 12 Q84 14 88 44 Q90 80 50 88 Z", fill=LIGHT["Pink"], **K)
            + ribs + path("M38 88 L50 96 L62 88 Z", fill=BASE["Pink"], **ink(3))
            + circle(80, 78, 7, fill=WHITE, **ink(3)) + circle(86, 66, 4, fill=WHITE, **ink(2)))


def train(d):
    return (rect(10, 40, 60, 40, 10, fill=BASE["Pink"], **K)
            + rect(52, 24, 30, 56, 8, fill=BASE["Lavender"], **K)
            + rect(58, 32, 18, 16, 4, fill=LIGHT["Sky"], **ink(3))
            + path("M20 40 L20 24 L34 24 L34 40", fill=BASE["Yellow"], **K)
            + circle(28, 84, 10, fill=BASE["Yellow"], **K) + circle(66, 84, 10, fill=BASE["Yellow"], **K)
            + circle(27, 14, 6, fill=WHITE, **ink(2)) + circle(16, 8, 4, fill=WHITE, **ink(2))
            + path("M18 52 A8 8 0 0 1 34 52 A8 8 0 0 1 18 52", fill="none")
            + icons.heart_shape(32, 58, 10, WHITE))


@dataclass
class Game:
    title: str
    tagline: str
    hue: str
    second: str
    emblem: Callable


GAMES = [
    Game("Sprinkle Bakery Pop", "Bake & decorate sweet treats!", "Pink", "Yellow", cupcake),
    Game("Fluffpaw Salon", "Wash, brush & style cute pets!", "Peach", "Mint", puppy),
    Game("Moonberry Garden", "Grow a magical flower garden!", "Mint", "Lavender", garden),
    Game("Seashell Wardrobe", "Dress up under the sea!", "Sky", "Pink", seashell),
    Game("Lollipop Express", "Build a candy train town!", "Lavender", "Yellow", train),
]


# The banners' texts in the other eleven languages (index of the message table), game by game in
# the order of GAMES: (title, tagline). English is the games' own.
LOCAL = {
    1: [("スプリンクル・ベーカリー", "かわいいおかしをやいてデコろう!"), ("ふわふわペットサロン", "ペットをあらってブラッシング!"),
        ("ムーンベリーガーデン", "まほうの花をそだてよう!"), ("シーシェル・ワードローブ", "海の中でおしゃれしよう!"),
        ("ロリポップ・エクスプレス", "おかしの町に線路をつくろう!")],
    2: [("스프링클 베이커리", "달콤한 간식을 굽고 꾸며요!"), ("복슬발 미용실", "귀여운 동물을 씻기고 꾸며요!"),
        ("문베리 정원", "마법의 꽃밭을 가꿔요!"), ("조개껍데기 옷장", "바닷속에서 옷을 입혀요!"),
        ("롤리팝 익스프레스", "사탕 기차 마을을 만들어요!")],
    3: [("糖粒烘焙屋", "烤甜点,装饰甜点!"), ("毛毛爪宠物沙龙", "给可爱宠物洗澡打扮!"), ("月莓花园", "种出神奇的花园!"),
        ("贝壳衣橱", "在海底换装吧!"), ("棒棒糖快车", "建造糖果火车小镇!")],
    4: [("糖粒烘焙屋", "烤甜點,裝飾甜點!"), ("毛毛爪寵物沙龍", "幫可愛寵物洗澡打扮!"), ("月莓花園", "種出神奇的花園!"),
        ("貝殼衣櫥", "在海底換裝吧!"), ("棒棒糖快車", "建造糖果火車小鎮!")],
    5: [("Pâtisserie Paillettes", "Prépare et décore des douceurs !"), ("Salon Pattes Douces", "Lave et coiffe des animaux !"),
        ("Jardin Lunebaie", "Fais pousser un jardin magique !"), ("Garde-robe Coquillage", "Habille-toi sous la mer !"),
        ("Express Sucette", "Construis une ville de bonbons !")],
    6: [("Streusel-Bäckerei", "Backe und verziere Leckereien!"), ("Flauschpfoten-Salon", "Wasche und style süße Tiere!"),
        ("Mondbeeren-Garten", "Lass einen Zaubergarten wachsen!"), ("Muschel-Kleiderschrank", "Anziehen unter dem Meer!"),
        ("Lutscher-Express", "Bau eine Bonbon-Zugstadt!")],
    7: [("Pastelería Chispitas", "¡Hornea y decora dulces!"), ("Salón Patitas Suaves", "¡Baña y peina mascotas!"),
        ("Jardín Lunamora", "¡Cultiva un jardín mágico!"), ("Armario de Conchas", "¡Vístete bajo el mar!"),
        ("Expreso Piruleta", "¡Construye un pueblo de dulces!")],
    8: [("Confeitaria Granulado", "Asse e decore doces!"), ("Salão Patinhas Fofas", "Dê banho nos bichinhos!"),
        ("Jardim Lua-Amora", "Cultive um jardim mágico!"), ("Guarda-roupa de Conchas", "Vista-se no fundo do mar!"),
        ("Expresso Pirulito", "Construa uma cidade de doces!")],
    9: [("Пекарня «Посыпка»", "Пеки и украшай сладости!"), ("Салон «Пушистые лапки»", "Купай и причёсывай питомцев!"),
        ("Сад лунных ягод", "Вырасти волшебный сад!"), ("Гардероб-ракушка", "Наряжайся под водой!"),
        ("Леденцовый экспресс", "Построй конфетный город!")],
    10: [("เบเกอรี่สปริงเคิล", "อบและแต่งขนมแสนหวาน!"), ("ซาลอนอุ้งเท้าปุย", "อาบน้ำแต่งตัวสัตว์เลี้ยง!"),
         ("สวนมูนเบอร์รี่", "ปลูกสวนดอกไม้วิเศษ!"), ("ตู้เสื้อผ้าเปลือกหอย", "แต่งตัวใต้ท้องทะเล!"),
         ("รถไฟอมยิ้ม", "สร้างเมืองรถไฟขนมหวาน!")],
    11: [("Tiệm Bánh Cốm Màu", "Nướng và trang trí bánh ngọt!"), ("Tiệm Thú Cưng Lông Xù", "Tắm và chải lông thú cưng!"),
         ("Vườn Dâu Trăng", "Trồng khu vườn hoa kỳ diệu!"), ("Tủ Đồ Vỏ Sò", "Thay đồ dưới đáy biển!"),
         ("Tàu Kẹo Mút", "Xây thị trấn tàu kẹo ngọt!")],
}


def texts(game, lang):
    """(title, tagline, xml:lang, font family, em width of a title character, of a tagline character)."""
    code, family, _, _, name_em, sub_em = titles.LANGS[lang]
    if lang == 0 or lang not in LOCAL:
        return game.title, game.tagline, code, family, 0.64, 0.6
    title, tagline = LOCAL[lang][GAMES.index(game)]
    # Latin and Cyrillic names are ordinary words, wider per letter than the game's name.
    return title, tagline, code, family, max(name_em, 0.64), max(sub_em, 0.6)


def icon(d, game, size):
    light, base, deep = HUES[game.hue]
    face = d.lin([(0, light), (1, base)])
    r = size * 0.24
    return (rect(2, 5, size - 4, size - 5, r, fill=deep)
            + rect(3, 2, size - 6, size - 8, r, fill=face, stroke=deep, stroke_width=3)
            + at(size * 0.14, size * 0.1, size * 0.72 / 100, game.emblem(d)))


def banner(d, game, w, h, lang=0):
    light, base, deep = HUES[game.hue]
    title, tagline, code, family, title_em, tag_em = texts(game, lang)
    sky = d.lin([(0, WHITE), (1, light)])
    clip = d.clip(rect(0, 0, w, h, 36))
    scenery = g(rect(0, 0, w, h, 0, fill=sky),
                dots_pattern(d, w, h, HUES[game.second][0], step=44, r=7, opacity=0.9),
                cloud(w * 0.86, h * 0.26, 0.7, WHITE), cloud(w * 0.58, h * 0.92, 0.9, WHITE, 0.8),
                path(f"M0 {h*0.78} Q{w*0.3} {h*0.62} {w*0.6} {h*0.8} T{w} {h*0.74} L{w} {h} L0 {h} Z",
                     fill=base, opacity=0.55),
                clip_path=clip)
    badge = at(22, h / 2 - 78, 1.56, icon(d, game, 100))
    tx = 200 + (w - 200) / 2
    # Texts shrink to fit: the title to the space beside the badge, the tagline to its pill.
    tag_size = min(19, (w - 230 - 56) / (tag_em * len(tagline)))
    pill = min(w - 230, len(tagline) * tag_em * tag_size + 56)
    title_size = min(48, (w - 250) / (title_em * len(title)))
    words = dict(family=family, lang=code)
    return (scenery + badge
            + text(tx, h * 0.47, title, title_size, fill=WHITE, stroke=deep, stroke_width=9,
                   stroke_linejoin="round", paint_order="stroke", **words)
            + text(tx, h * 0.47, title, title_size, fill=WHITE, **words)
            + g(candy(d, tx - pill / 2, h * 0.58, pill, 56, game.second),
                text(tx, h * 0.58 + 28 + tag_size * 0.3, tagline, tag_size, fill=INK, **words))
            + sparkles([(w - 40, 40, 12), (190, 36, 9), (w - 120, h - 30, 8)], WHITE)
            + rect(3, 3, w - 6, h - 6, 34, fill="none", stroke=deep, stroke_width=6))
