# SPDX-License-Identifier: MIT
"""The main menu's twelve title pictures "UI/Title_<language index>": the game's name and a subtitle."""

import unicodedata

import icons
from registry import Entry
from svg import el
from style import BASE, DEEP, INK, WHITE
from widgets import candy
from xml.sax.saxutils import escape

W, H = 640, 300

# index: (xml:lang, font family, name, subtitle, em width of one name character, of one subtitle character)
LANGS = [
    ("en", "Noto Sans", "Pomwick", "Dress-up & Scene Maker", 0.62, 0.56),
    ("ja", "Noto Sans CJK JP", "ポムウィック", "着せ替え＆シーンメーカー", 1.0, 1.0),
    ("ko", "Noto Sans CJK KR", "폼윅", "옷 입히기 & 장면 만들기", 1.0, 0.82),
    ("zh-Hans", "Noto Sans CJK SC", "庞威克", "换装 & 场景制作", 1.0, 0.86),
    ("zh-Hant", "Noto Sans CJK TC", "龐威克", "換裝 & 場景製作", 1.0, 0.86),
    ("fr", "Noto Sans", "Pomwick", "Habillage & créateur de scènes", 0.62, 0.56),
    ("de", "Noto Sans", "Pomwick", "Anziehspaß & Szenen-Studio", 0.62, 0.58),
    ("es", "Noto Sans", "Pomwick", "Viste muñecas y crea escenas", 0.62, 0.56),
    ("pt", "Noto Sans", "Pomwick", "Vista bonecas e crie cenas", 0.62, 0.56),
    ("ru", "Noto Sans", "Помвик", "Наряды и сцены", 0.66, 0.6),
    ("th", "Noto Sans Thai", "พอมวิค", "แต่งตัวและสร้างฉาก", 0.7, 0.55),
    ("vi", "Noto Sans", "Pomwick", "Thay đồ & tạo khung cảnh", 0.62, 0.56),
]

LETTER_FILLS = [BASE["Pink"], BASE["Lavender"], BASE["Mint"], BASE["Yellow"], BASE["Sky"], BASE["Peach"]]


def clusters(s):
    """Grapheme-ish clusters: a base character with the combining marks that follow it (Thai vowels)."""
    out = []
    for ch in s:
        if out and unicodedata.category(ch) in ("Mn", "Mc"):
            out[-1] += ch
        else:
            out.append(ch)
    return out


def _name_text(x, y, size, family, lang, name, **paint):
    spans = ""
    for i, c in enumerate(clusters(name)):
        fill = paint.get("fill") or LETTER_FILLS[i % len(LETTER_FILLS)]
        spans += el("tspan", escape(c), fill=fill)
    kw = {k: v for k, v in paint.items() if k != "fill"}
    return el("text", spans, x=x, y=y, font_family=family, font_size=size, font_weight="bold",
              text_anchor="middle", xml_lang=lang, **kw)


def _title(index):
    lang, family, name, subtitle, name_em, sub_em = LANGS[index]

    def draw(d):
        n = len(clusters(name))
        size = min(140, 480 / (n * name_em))
        base_y = 150 + size * 0.36
        sub_size = min(34, 470 / (len(subtitle) * sub_em))
        name_layers = (
            _name_text(W / 2 + 4, base_y + 8, size, family, lang, name, fill=DEEP["Lavender"],
                       stroke=DEEP["Lavender"], stroke_width=22, stroke_linejoin="round", opacity=0.45)
            + _name_text(W / 2, base_y, size, family, lang, name, fill=WHITE, stroke=WHITE, stroke_width=22,
                         stroke_linejoin="round")
            + _name_text(W / 2, base_y, size, family, lang, name, fill=INK, stroke=INK, stroke_width=9,
                         stroke_linejoin="round")
            + _name_text(W / 2, base_y, size, family, lang, name))
        pill_w = min(600, len(subtitle) * sub_em * sub_size + 90)
        pill = (candy(d, W / 2 - pill_w / 2, 222, pill_w, 66, "Pink")
                + el("text", escape(subtitle), x=W / 2, y=222 + 29 + sub_size * 0.36, font_family=family,
                     font_size=sub_size, font_weight="bold", text_anchor="middle", xml_lang=lang, fill=WHITE,
                     stroke=DEEP["Pink"], stroke_width=5, stroke_linejoin="round", paint_order="stroke"))
        deco = (icons.sparkle_shape(40, 60, 18, BASE["Yellow"]) + icons.sparkle_shape(600, 50, 14, BASE["Sky"])
                + icons.heart_shape(612, 200, 14, BASE["Pink"]) + icons.star_shape(30, 200, 14, BASE["Mint"]))
        return deco + name_layers + pill
    return draw


def entries():
    names = ["English", "Japanese", "Korean", "Chinese (Simplified)", "Chinese (Traditional)", "French",
             "German", "Spanish", "Portuguese", "Russian", "Thai", "Vietnamese"]
    return [Entry(f"UI/Title_{i}", W, H, f"main menu title, language {i} ({names[i]}): "
                  f"\"{LANGS[i][2]}\" / \"{LANGS[i][3]}\"", "main menu (GO_Title[" + str(i) + "])",
                  _title(i), "Title pictures") for i in range(len(LANGS))]
