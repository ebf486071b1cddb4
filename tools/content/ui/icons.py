# SPDX-License-Identifier: MIT
"""Glyphs drawn in a 100x100 box: category pictures and tool symbols.

Every glyph is flat pastel colour with the soft plum outline, so glyphs sit on any button base.
"""

from svg import at, circle, ellipse, g, line, path, polygon, rect, text
from style import BASE, BLUSH, DEEP, HAIR, HAIR_DEEP, INK, LIGHT, RED, SKIN, SKIN_SHADE, WHITE, ink

K = ink()          # standard outline
K3 = ink(3)
LINE = dict(fill="none", **ink(5))


def _face(cx=50, cy=54, r=30, features=True):
    parts = [circle(cx, cy, r, fill=SKIN, **K)]
    if features:
        parts += [ellipse(cx - 12, cy + 2, 3.5, 4.5, fill=INK), ellipse(cx + 12, cy + 2, 3.5, 4.5, fill=INK),
                  ellipse(cx - 18, cy + 11, 6, 3.5, fill=BLUSH, opacity=0.8),
                  ellipse(cx + 18, cy + 11, 6, 3.5, fill=BLUSH, opacity=0.8),
                  path(f"M{cx-6} {cy+12} Q{cx} {cy+18} {cx+6} {cy+12}", fill="none", **ink(3.5))]
    return "".join(parts)


# --- avatar categories -------------------------------------------------------------------

def eyebrow(d):
    brow = dict(fill="none", stroke=HAIR_DEEP, stroke_width=10, stroke_linecap="round")
    return (path("M12 44 Q26 26 44 38", **brow) + path("M56 38 Q74 26 88 44", **brow)
            + path("M16 66 Q28 58 40 66", fill="none", **ink(4, "#B9A7C4"))
            + path("M60 66 Q72 58 84 66", fill="none", **ink(4, "#B9A7C4")))


def eye(d):
    return (path("M8 52 Q50 8 92 52 Q50 92 8 52 Z", fill=WHITE, **K)
            + circle(50, 52, 22, fill=BASE["Sky"], **K3)
            + circle(50, 54, 11, fill=INK)
            + circle(43, 44, 6, fill=WHITE) + circle(57, 60, 3, fill=WHITE)
            + path("M8 52 Q50 8 92 52", fill="none", **ink(7))
            + path("M86 44 L96 36 M78 36 L85 25", fill="none", **ink(5)))


def mouth(d):
    return (path("M16 38 Q50 44 84 38 Q80 84 50 84 Q20 84 16 38 Z", fill="#F26D8E", **K)
            + path("M30 70 Q50 56 70 70 Q62 82 50 82 Q38 82 30 70 Z", fill="#FFB1C4")
            + path("M22 42 Q50 50 78 42 L76 50 Q50 56 24 50 Z", fill=WHITE)
            + path("M16 38 Q50 44 84 38 Q80 84 50 84 Q20 84 16 38 Z", fill="none", **K))


def face(d):
    return (ellipse(16, 54, 7, 10, fill=SKIN, **K) + ellipse(84, 54, 7, 10, fill=SKIN, **K)
            + path("M18 40 Q18 10 50 10 Q82 10 82 40 Q82 78 50 90 Q18 78 18 40 Z", fill=SKIN, **K)
            + ellipse(36, 52, 4, 5, fill=INK) + ellipse(64, 52, 4, 5, fill=INK)
            + path("M43 68 Q50 74 57 68", fill="none", **ink(3.5)))


def blush(d):
    hatch = dict(fill="none", **ink(3, DEEP["Pink"]))
    return (ellipse(28, 56, 20, 13, fill=BLUSH, **ink(3, DEEP["Pink"]))
            + ellipse(72, 56, 20, 13, fill=BLUSH, **ink(3, DEEP["Pink"]))
            + path("M20 62 L26 50 M28 64 L34 52", **hatch) + path("M64 62 L70 50 M72 64 L78 52", **hatch)
            + _sparkle(50, 22, 12, BASE["Yellow"]) + _heart(84, 26, 9, BASE["Pink"]))


def bangs(d):
    return (path("M20 58 Q20 92 50 92 Q80 92 80 58 Z", fill=SKIN, **K)
            + path("M10 66 Q8 12 50 10 Q92 12 90 66 L80 58 L74 40 L62 56 L52 36 L40 56 L28 40 L20 60 Z",
                   fill=HAIR, **K)
            + path("M32 22 Q46 14 60 18", fill="none", stroke="#D9A883", stroke_width=5, stroke_linecap="round")
            + ellipse(38, 74, 3.5, 4.5, fill=INK) + ellipse(62, 74, 3.5, 4.5, fill=INK))


def backhair(d):
    return (path("M16 46 Q14 8 50 8 Q86 8 84 46 L92 92 Q70 84 50 94 Q30 84 8 92 Z", fill=HAIR, **K)
            + path("M30 20 Q50 10 70 20", fill="none", stroke="#D9A883", stroke_width=5, stroke_linecap="round")
            + circle(50, 50, 22, fill=SKIN, **K)
            + path("M28 46 Q30 26 50 26 Q70 26 72 46 Q62 36 50 38 Q38 36 28 46 Z", fill=HAIR, **K3)
            + ellipse(42, 54, 3, 4, fill=INK) + ellipse(58, 54, 3, 4, fill=INK))


def hairpiece(d):
    return (path("M50 30 Q84 34 80 66 Q78 86 60 94 Q70 74 58 58 Q50 48 38 44 Z", fill=HAIR, **K)
            + path("M30 22 Q20 32 30 44 Q50 56 60 40 Q66 26 50 20 Q38 16 30 22 Z", fill=HAIR, **K)
            + _bow(46, 36, 1.0, BASE["Pink"]))


def top(d):
    return (path("M34 14 L14 24 L4 46 L20 54 L26 44 L26 90 L74 90 L74 44 L80 54 L96 46 L86 24 L66 14 "
                 "Q50 30 34 14 Z", fill=BASE["Pink"], **K)
            + path("M34 14 Q50 30 66 14", fill="none", **K)
            + _heart(50, 60, 11, WHITE))


def pants(d):
    return (path("M24 10 L76 10 L84 92 L58 92 L50 38 L42 92 L16 92 Z", fill=BASE["Sky"], **K)
            + line(24, 22, 76, 22, **ink(4)) + circle(50, 16, 3, fill=INK)
            + path("M32 30 Q34 40 44 40", fill="none", **ink(3)))


def skirt(d):
    return (path("M30 14 L70 14 L92 84 Q50 96 8 84 Z", fill=BASE["Lavender"], **K)
            + rect(28, 10, 44, 12, 5, fill=DEEP["Lavender"], **K3)
            + path("M40 22 L28 88 M50 22 L50 92 M60 22 L72 88", fill="none", **ink(3))
            + path("M10 84 Q50 96 90 84", fill="none", stroke=WHITE, stroke_width=3, stroke_dasharray="4 6"))


def pose(d):
    arm = dict(fill="none", stroke=SKIN_SHADE, stroke_width=8, stroke_linecap="round")
    return (path("M36 46 L16 22", **arm) + path("M64 46 L84 24", **arm)
            + path("M36 46 L16 22 M64 46 L84 24", fill="none", stroke=INK, stroke_width=2, opacity=0.4)
            + path("M42 84 L38 96 M58 84 L62 96", fill="none", stroke=SKIN_SHADE, stroke_width=8,
                   stroke_linecap="round")
            + path("M36 42 Q50 36 64 42 L74 86 Q50 92 26 86 Z", fill=BASE["Mint"], **K)
            + circle(50, 24, 15, fill=SKIN, **K)
            + path("M34 22 Q36 6 50 8 Q64 6 66 22 Q58 14 50 16 Q42 14 34 22 Z", fill=HAIR, **K3)
            + _sparkle(14, 62, 9, BASE["Yellow"]) + _sparkle(86, 66, 7, BASE["Pink"]))


def socks(d):
    def sock(dx, c):
        body = f"M{dx+8} 8 L{dx+30} 8 L{dx+30} 60 Q{dx+30} 80 {dx+12} 84 L{dx+4} 84 Q{dx-6} 84 {dx-6} 74 " \
               f"Q{dx-6} 64 {dx+8} 62 Z"
        return (path(body, fill=WHITE, **K)
                + rect(dx + 8, 20, 22, 8, 0, fill=c) + rect(dx + 8, 36, 22, 8, 0, fill=c)
                + path(body, fill="none", **K) + rect(dx + 6, 6, 26, 10, 4, fill=c, **K3))
    return sock(18, BASE["Pink"]) + sock(58, BASE["Sky"])


def shoes(d):
    return (path("M10 62 Q10 44 28 44 L44 44 Q52 58 72 58 Q92 58 92 74 L92 80 L10 80 Z", fill=RED, **K)
            + rect(8, 78, 86, 10, 5, fill=DEEP["Pink"], **K3)
            + path("M28 44 Q40 34 54 50", fill="none", **ink(5)) + circle(50, 50, 4, fill=BASE["Yellow"], **ink(2))
            + ellipse(26, 56, 8, 4, fill=WHITE, opacity=0.6))


def necklace(d):
    pearls = "".join(circle(50 + 34 * c, 20 + 40 * s, 5, fill=WHITE, **K3)
                     for c, s in [(-1, 0), (-0.92, 0.38), (-0.7, 0.71), (-0.38, 0.92),
                                  (0.38, 0.92), (0.7, 0.71), (0.92, 0.38), (1, 0)])
    return (path("M16 20 Q16 62 50 62 Q84 62 84 20", fill="none", **ink(2.5))
            + pearls + _heart(50, 74, 14, BASE["Pink"]))


def earring(d):
    def one(x, c):
        return (circle(x, 16, 6, fill=BASE["Yellow"], **K3) + line(x, 22, x, 42, **ink(3))
                + _star(x, 60, 18, c))
    return one(30, BASE["Yellow"]) + one(70, BASE["Lavender"])


def hat(d):
    return (ellipse(50, 72, 46, 14, fill=BASE["Yellow"], **K)
            + path("M22 70 Q20 26 50 24 Q80 26 78 70 Z", fill=BASE["Yellow"], **K)
            + path("M21 58 Q50 66 79 58 L79 68 Q50 76 21 68 Z", fill=BASE["Pink"], **K3)
            + _flower(70, 56, 10, WHITE))


def glasses(d):
    return (circle(28, 54, 19, fill=LIGHT["Sky"], **ink(5)) + circle(72, 54, 19, fill=LIGHT["Sky"], **ink(5))
            + path("M47 50 Q50 44 53 50", fill="none", **ink(5))
            + path("M10 50 L4 40 M90 50 L96 40", fill="none", **ink(5))
            + path("M18 46 Q22 40 28 40", fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round")
            + path("M62 46 Q66 40 72 40", fill="none", stroke=WHITE, stroke_width=4, stroke_linecap="round"))


def bag(d):
    return (path("M30 40 Q30 12 50 12 Q70 12 70 40", fill="none", **ink(6))
            + path("M12 40 L88 40 L80 90 L20 90 Z", fill=BASE["Peach"], **K)
            + path("M12 40 L88 40 L84 58 Q50 66 16 58 Z", fill=DEEP["Peach"], **K3)
            + circle(50, 60, 6, fill=BASE["Yellow"], **K3))


def wings(d):
    def wing(sx):
        w = ("M48 50 Q34 12 8 16 Q0 26 8 34 Q0 42 10 48 Q4 58 18 60 Q16 70 30 68 Q40 66 48 58 Z")
        return g(path(w, fill=WHITE, **K),
                 path("M44 50 Q30 30 14 26 M44 54 Q28 46 14 44 M44 56 Q32 58 22 60", fill="none",
                      **ink(3, BASE["Sky"])),
                 transform=f"translate(50 0) scale({sx} 1) translate(-50 0)")
    return wing(1) + wing(-1) + _heart(50, 58, 12, BASE["Pink"]) + _sparkle(50, 22, 9, BASE["Yellow"])


def tail(d):
    curve = "M28 90 C4 64 64 62 56 36 C52 22 62 12 76 14"
    return (path(curve, fill="none", stroke=INK, stroke_width=26, stroke_linecap="round")
            + path(curve, fill="none", stroke=BASE["Peach"], stroke_width=18, stroke_linecap="round")
            + path("M40 62 L50 70 M52 48 L62 52", fill="none", **ink(4, DEEP["Peach"]))
            + circle(76, 14, 11, fill=WHITE, **K3)
            + _bow(30, 82, 0.9, BASE["Pink"]))


# --- palette and scene categories --------------------------------------------------------

def skin(d):
    tones = ["#FFE7D6", "#F7CDB0", "#D9A07C", "#9C6548"]
    drops = "".join(circle(24 + 17 * i, 76, 8, fill=c, **K3) for i, c in enumerate(tones))
    return (path("M50 8 Q74 8 74 36 Q74 60 50 62 Q26 60 26 36 Q26 8 50 8 Z", fill=SKIN, **K)
            + ellipse(40, 38, 5, 3, fill=BLUSH) + ellipse(60, 38, 5, 3, fill=BLUSH) + drops)


def hair(d):
    return (path("M44 8 Q80 12 72 44 Q66 66 80 92 Q52 88 44 62 Q36 36 28 24 Q30 10 44 8 Z",
                 fill=HAIR, **K)
            + path("M50 18 Q62 30 56 48 M60 58 Q62 72 70 84", fill="none", stroke="#D9A883",
                   stroke_width=5, stroke_linecap="round")
            + circle(26, 78, 9, fill=BASE["Pink"], **K3) + circle(14, 60, 6, fill=BASE["Yellow"], **K3))


def avatar(d):
    """The girl's own head and shoulders: the tab that holds the saved girls shows her."""
    import scenery  # imports this module; by the time a glyph is drawn both are loaded
    # Within the glyph's 10..90 band, like the other category glyphs.
    return at(0, 6, 1.0, scenery.girl_bust(d, 100, 84))


def items(d):
    return (rect(14, 40, 72, 50, 6, fill=BASE["Mint"], **K)
            + rect(8, 28, 84, 18, 6, fill=BASE["Mint"], **K)
            + rect(44, 28, 12, 62, 0, fill=BASE["Pink"], **K3)
            + path("M50 28 Q30 4 22 20 Q20 30 50 28 Q70 30 78 20 Q70 4 50 28 Z", fill=BASE["Pink"], **K3))


def pets(d):
    return (path("M18 40 L16 10 L40 24 Z", fill=BASE["Peach"], **K)
            + path("M82 40 L84 10 L60 24 Z", fill=BASE["Peach"], **K)
            + ellipse(50, 56, 38, 32, fill=BASE["Peach"], **K)
            + path("M20 18 L36 28 L24 34 Z", fill=LIGHT["Pink"])
            + path("M80 18 L64 28 L76 34 Z", fill=LIGHT["Pink"])
            + ellipse(36, 52, 5, 6, fill=INK) + ellipse(64, 52, 5, 6, fill=INK)
            + path("M46 62 L54 62 L50 67 Z", fill=DEEP["Pink"], **ink(2))
            + path("M50 67 Q44 74 38 70 M50 67 Q56 74 62 70", fill="none", **ink(3))
            + path("M8 62 L26 64 M10 72 L26 68 M92 62 L74 64 M90 72 L74 68", fill="none", **ink(2.5)))


def bubbles(d):
    return (path("M14 16 L86 16 Q94 16 94 24 L94 62 Q94 70 86 70 L44 70 L24 90 L28 70 L14 70 "
                 "Q6 70 6 62 L6 24 Q6 16 14 16 Z", fill=WHITE, **K)
            + circle(30, 43, 6, fill=BASE["Pink"]) + circle(50, 43, 6, fill=BASE["Lavender"])
            + circle(70, 43, 6, fill=BASE["Sky"]))


def stickers(d):
    fam = "Noto Sans"
    return (path("M10 20 Q10 10 20 10 L80 10 Q90 10 90 20 L90 80 Q90 90 80 90 L20 90 Q10 90 10 80 Z",
                 fill=LIGHT["Yellow"], **K)
            + text(50, 73, "Aa", 52, family=fam, fill=BASE["Pink"], stroke=INK, stroke_width=3,
                   stroke_linejoin="round", paint_order="stroke")
            + _star(80, 20, 16, BASE["Yellow"]))


def backgrounds(d):
    clip = d.clip(rect(12, 16, 76, 64, 6))
    scene = g(rect(12, 16, 76, 64, 0, fill=LIGHT["Sky"]), circle(68, 34, 9, fill=BASE["Yellow"]),
              path("M12 80 L36 46 L52 64 L62 54 L90 80 Z", fill=BASE["Mint"], **K3),
              ellipse(30, 32, 10, 5, fill=WHITE), clip_path=clip)
    return (rect(6, 10, 88, 76, 10, fill=BASE["Peach"], **K) + scene
            + rect(12, 16, 76, 64, 6, fill="none", **K3))


# --- tool symbols -------------------------------------------------------------------------

def camera(d):
    return (path("M30 26 L38 14 L62 14 L70 26 Z", fill=BASE["Lavender"], **K)
            + rect(8, 26, 84, 60, 12, fill=BASE["Lavender"], **K)
            + circle(50, 56, 20, fill=WHITE, **K) + circle(50, 56, 11, fill=BASE["Sky"], **K3)
            + circle(46, 52, 3.5, fill=WHITE) + rect(74, 34, 10, 7, 3, fill=BASE["Yellow"]))


def gif(d):
    holes = "".join(rect(x, y, 7, 6, 1.5, fill=INK) for x in (14, 30, 46, 62, 78) for y in (20, 74))
    return (rect(6, 14, 88, 72, 10, fill=BASE["Peach"], **K) + holes
            + rect(10, 30, 80, 40, 4, fill=WHITE)
            + text(50, 62, "GIF", 30, fill=DEEP["Pink"], weight="900"))


def share(d):
    return (path("M30 44 L18 44 Q12 44 12 50 L12 84 Q12 90 18 90 L82 90 Q88 90 88 84 L88 50 Q88 44 82 44 L70 44",
                 fill="none", **ink(6))
            + path("M50 66 L50 12 M32 30 L50 12 L68 30", fill="none", **ink(8))
            + path("M50 66 L50 12 M32 30 L50 12 L68 30", fill="none", stroke=BASE["Mint"], stroke_width=3,
                   stroke_linecap="round", stroke_linejoin="round"))


def save(d):
    return (path("M12 20 Q12 12 20 12 L72 12 L88 28 L88 80 Q88 88 80 88 L20 88 Q12 88 12 80 Z",
                 fill=BASE["Sky"], **K)
            + rect(28, 12, 38, 24, 3, fill=WHITE, **K3) + rect(54, 17, 7, 14, 2, fill=INK)
            + rect(24, 52, 52, 36, 4, fill=WHITE, **K3)
            + _heart(50, 70, 10, BASE["Pink"]))


def load(d):
    return (path("M8 30 Q8 20 18 20 L38 20 L46 28 L80 28 Q88 28 88 36 L88 80 Q88 88 80 88 L18 88 Q8 88 8 80 Z",
                 fill=DEEP["Yellow"], **K)
            + path("M14 44 Q16 38 22 38 L90 38 Q96 38 94 44 L86 82 Q84 88 78 88 L14 88 Q8 88 8 82 Z",
                   fill=BASE["Yellow"], **K)
            + _star(52, 62, 16, WHITE))


def fullscreen(d):
    c = dict(fill="none", **ink(9))
    return (path("M12 36 L12 12 L36 12", **c) + path("M64 12 L88 12 L88 36", **c)
            + path("M88 64 L88 88 L64 88", **c) + path("M36 88 L12 88 L12 64", **c)
            + rect(30, 30, 40, 40, 8, fill=LIGHT["Sky"], **K3) + _sparkle(50, 50, 10, BASE["Yellow"]))


def fullscreen_exit(d):
    c = dict(fill="none", **ink(9))
    return (path("M14 38 L38 38 L38 14", **c) + path("M62 14 L62 38 L86 38", **c)
            + path("M86 62 L62 62 L62 86", **c) + path("M38 86 L38 62 L14 62", **c))


def mirror(d):
    return (polygon([(42, 18), (42, 82), (8, 82)], fill=BASE["Pink"], **K)
            + polygon([(58, 18), (58, 82), (92, 82)], fill=WHITE, **K)
            + line(50, 6, 50, 94, stroke=INK, stroke_width=4, stroke_dasharray="7 6", stroke_linecap="round")
            + path("M20 10 Q50 -2 80 10", fill="none", **ink(4)) + polygon([(80, 10), (70, 4), (72, 16)], fill=INK))


def layer(d):
    return (path("M50 50 L92 64 L50 80 L8 64 Z", fill=BASE["Lavender"], **K)
            + path("M50 32 L92 46 L50 62 L8 46 Z", fill=BASE["Mint"], **K)
            + path("M50 14 L92 28 L50 44 L8 28 Z", fill=BASE["Pink"], **K)
            + path("M90 84 L90 96 M84 90 L90 96 L96 90", fill="none", **ink(3))
            + path("M10 96 L10 84 M4 90 L10 84 L16 90", fill="none", **ink(3)))


def trash(d, open_=False):
    lid = rect(14, 20, 72, 12, 5, fill=BASE["Pink"], **K) + rect(38, 11, 24, 10, 4, fill=BASE["Pink"], **K3)
    body = (path("M20 34 L80 34 L74 90 Q73 94 68 94 L32 94 Q27 94 26 90 Z", fill=WHITE, **K)
            + path("M38 44 L40 84 M50 44 L50 84 M62 44 L60 84", fill="none", **ink(4, BASE["Pink"])))
    if not open_:
        return body + lid
    # The lifted lid needs head room: draw the whole can a little smaller and lower.
    return g(body, g(lid, transform="rotate(-18 16 32)"), transform="translate(8 14) scale(0.84)")


def trash_open(d):
    return trash(d, True)


def palette(d):
    blobs = [(28, 40, BASE["Pink"]), (44, 26, BASE["Yellow"]), (64, 26, BASE["Mint"]), (76, 44, BASE["Sky"])]
    return (path("M50 10 Q92 10 92 48 Q92 70 72 70 Q60 70 62 80 Q64 92 48 90 Q8 86 8 50 Q8 10 50 10 Z",
                 fill=LIGHT["Yellow"], **K)
            + "".join(circle(x, y, 8, fill=c, **K3) for x, y, c in blobs)
            + circle(34, 66, 7, fill=WHITE, **K3))


def gear(d):
    import math
    teeth = []
    for i in range(8):
        a0 = math.pi * 2 * (i / 8) - 0.2
        a1 = a0 + 0.4
        b0 = a1 + 0.18
        b1 = a0 + math.pi * 2 / 8 - 0.18
        teeth.append((44, a0)); teeth.append((44, a1)); teeth.append((33, b0)); teeth.append((33, b1))
    pts = [(50 + r * math.cos(a), 50 + r * math.sin(a)) for r, a in teeth]
    return (polygon(pts, fill=BASE["Lavender"], **K)
            + circle(50, 50, 14, fill=WHITE, **K))


def question(d):
    return (circle(50, 50, 42, fill=BASE["Yellow"], **K)
            + path("M36 38 Q36 22 50 22 Q66 22 66 36 Q66 46 54 52 Q50 55 50 62", fill="none", **ink(10))
            + circle(50, 78, 6, fill=INK))


def moregames(d):
    cols = [BASE["Pink"], BASE["Mint"], BASE["Sky"], BASE["Yellow"]]
    tiles = "".join(rect(10 + 44 * (i % 2), 10 + 44 * (i // 2), 36, 36, 10, fill=c, **K)
                    for i, c in enumerate(cols))
    return tiles + _star(28, 28, 14, WHITE) + _heart(72, 30, 9, WHITE) + circle(28, 72, 7, fill=WHITE) \
        + polygon([(66, 62), (66, 82), (82, 72)], fill=WHITE)


def star(d):
    return _star(50, 52, 46, BASE["Yellow"], K) + ellipse(40, 40, 6, 4, fill=WHITE, opacity=0.7)


def star_empty(d):
    return _star(50, 52, 46, "#EDE7F3", ink(4, "#B9AEC6"))


def privacy(d):
    return (path("M50 8 L86 20 Q86 66 50 92 Q14 66 14 20 Z", fill=BASE["Mint"], **K)
            + rect(34, 44, 32, 26, 5, fill=WHITE, **K3)
            + path("M40 44 L40 36 Q40 26 50 26 Q60 26 60 36 L60 44", fill="none", **ink(4))
            + circle(50, 56, 4, fill=INK))


def exit_door(d):
    return (rect(16, 8, 50, 84, 6, fill=BASE["Peach"], **K)
            + path("M16 8 L50 20 L50 96 L16 92 Z", fill=DEEP["Peach"], **K)
            + circle(42, 56, 4, fill=BASE["Yellow"], **ink(2))
            + path("M66 50 L94 50 M82 38 L94 50 L82 62", fill="none", **ink(7)))


def plus(d):
    return (path("M50 18 L50 82 M18 50 L82 50", fill="none", **ink(16))
            + path("M50 18 L50 82 M18 50 L82 50", fill="none", stroke=WHITE, stroke_width=7,
                   stroke_linecap="round"))


def minus(d):
    return (path("M18 50 L82 50", fill="none", **ink(16))
            + path("M18 50 L82 50", fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round"))


def check(d):
    return (path("M18 52 L40 74 L84 28", fill="none", **ink(16))
            + path("M18 52 L40 74 L84 28", fill="none", stroke=WHITE, stroke_width=7,
                   stroke_linecap="round", stroke_linejoin="round"))


def cross(d):
    return (path("M24 24 L76 76 M76 24 L24 76", fill="none", **ink(16))
            + path("M24 24 L76 76 M76 24 L24 76", fill="none", stroke=WHITE, stroke_width=7,
                   stroke_linecap="round"))


def arrow_left(d):
    return (path("M62 16 L28 50 L62 84", fill="none", **ink(18))
            + path("M62 16 L28 50 L62 84", fill="none", stroke=WHITE, stroke_width=8,
                   stroke_linecap="round", stroke_linejoin="round"))


def arrow_right(d):
    return g(arrow_left(d), transform="translate(100 0) scale(-1 1)")


def arrow_up(d):
    return g(arrow_left(d), transform="rotate(90 50 50)")


def arrow_down(d):
    return g(arrow_left(d), transform="rotate(-90 50 50)")


def menu(d):
    bar = dict(fill="none", **ink(12))
    wb = dict(fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round")
    return "".join(path(f"M20 {y} L80 {y}", **bar) + path(f"M20 {y} L80 {y}", **wb) for y in (26, 50, 74))


def edit(d):
    return g(rect(36, 4, 28, 66, 4, fill=BASE["Yellow"], **K),
             rect(36, 4, 28, 14, 4, fill=BASE["Pink"], **K),
             polygon([(36, 70), (64, 70), (50, 94)], fill=SKIN, **K),
             polygon([(45, 86), (55, 86), (50, 94)], fill=INK),
             transform="rotate(40 50 50)")


def home(d):
    return (path("M10 50 L50 14 L90 50", fill="none", **ink(8))
            + path("M20 46 L50 20 L80 46 L80 88 L20 88 Z", fill=BASE["Pink"], **K)
            + rect(40, 60, 20, 28, 5, fill=WHITE, **K3) + _heart(50, 44, 8, WHITE))


def scene(d):
    return backgrounds(d)


def dress(d):
    return (path("M50 10 Q50 4 56 6 M44 12 L50 10 L56 12", fill="none", **ink(4))
            + path("M36 16 L64 16 L60 40 L88 88 Q50 98 12 88 L40 40 Z", fill=BASE["Pink"], **K)
            + path("M40 40 Q50 46 60 40", fill="none", **K3) + _flower(50, 28, 7, WHITE)
            + path("M16 86 Q50 96 84 86", fill="none", stroke=WHITE, stroke_width=3, stroke_dasharray="4 6"))


def music(d):
    return (path("M36 76 L36 20 L82 10 L82 66", fill="none", **ink(7))
            + ellipse(28, 78, 12, 9, fill=BASE["Pink"], **K) + ellipse(74, 68, 12, 9, fill=BASE["Pink"], **K)
            + path("M36 30 L82 20", fill="none", **ink(7)))


def sound(d):
    return (path("M10 38 L28 38 L50 18 L50 82 L28 62 L10 62 Z", fill=BASE["Sky"], **K)
            + path("M62 36 Q70 50 62 64 M72 26 Q86 50 72 74", fill="none", **ink(6)))


def reset(d):
    return (path("M78 50 A28 28 0 1 1 66 27", fill="none", **ink(12))
            + path("M78 50 A28 28 0 1 1 66 27", fill="none", stroke=BASE["Mint"], stroke_width=5,
                   stroke_linecap="round")
            + polygon([(56, 12), (84, 18), (68, 40)], fill=INK, **ink(3)))


def play(d):
    return (path("M30 16 Q30 8 38 12 L84 44 Q90 50 84 56 L38 88 Q30 92 30 84 Z", fill=WHITE, **ink(6)))


def language(d):
    return (circle(50, 50, 40, fill=LIGHT["Sky"], **K)
            + ellipse(50, 50, 17, 40, fill="none", **ink(3.5))
            + path("M10 50 L90 50 M16 30 L84 30 M16 70 L84 70", fill="none", **ink(3.5)))


def debug(d):
    return (g(path("M50 8 Q70 8 74 26 Q76 36 68 44 L64 48 L64 86 Q64 94 50 94 Q36 94 36 86 L36 48 L32 44 "
                   "Q24 36 26 26 Q30 8 50 8 Z", fill=BASE["Grey"], **K),
              rect(42, 6, 16, 22, 3, fill=WHITE, **K3), transform="rotate(-35 50 50)"))


def record(d):
    return circle(50, 50, 30, fill=RED, **K) + circle(42, 42, 8, fill=WHITE, opacity=0.6)


def surprise(d):
    """A magic wand with a star, sparkles flying off it: a whole new outfit at one tap."""
    return (path("M14 90 L58 46", fill="none", stroke=INK, stroke_width=13, stroke_linecap="round")
            + path("M14 90 L58 46", fill="none", stroke=BASE["Lavender"], stroke_width=7, stroke_linecap="round")
            + path("M20 84 L30 74", fill="none", stroke=WHITE, stroke_width=7, stroke_linecap="round")
            + _star(66, 36, 26, BASE["Yellow"]) + ellipse(60, 28, 6, 4, fill=WHITE, opacity=0.8)
            + _sparkle(22, 22, 10, BASE["Pink"]) + _sparkle(90, 76, 8, BASE["Sky"]) + _sparkle(40, 52, 5, WHITE))


def heart(d):
    return _heart(50, 54, 42, BASE["Pink"], K) + ellipse(34, 36, 7, 5, fill=WHITE, opacity=0.7)


def hanger(d):
    return dress(d)


# --- small shared shapes --------------------------------------------------------------------

def _heart(cx, cy, s, fill, stroke=None):
    k = s / 20
    d = (f"M{cx} {cy + 16*k} C{cx - 26*k} {cy - 2*k} {cx - 16*k} {cy - 22*k} {cx} {cy - 10*k} "
         f"C{cx + 16*k} {cy - 22*k} {cx + 26*k} {cy - 2*k} {cx} {cy + 16*k} Z")
    return path(d, fill=fill, **(stroke or ink(max(2, 3 * k if k < 1 else 3))))


def _star(cx, cy, r, fill, stroke=None):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts, fill=fill, **(stroke or ink(3)))


def _sparkle(cx, cy, r, fill):
    q = r * 0.28
    d = (f"M{cx} {cy-r} Q{cx+q} {cy-q} {cx+r} {cy} Q{cx+q} {cy+q} {cx} {cy+r} "
         f"Q{cx-q} {cy+q} {cx-r} {cy} Q{cx-q} {cy-q} {cx} {cy-r} Z")
    return path(d, fill=fill, **ink(2.5))


def _bow(cx, cy, s, fill):
    return g(path("M0 0 L-18 -12 Q-24 0 -18 12 Z", fill=fill, **K3),
             path("M0 0 L18 -12 Q24 0 18 12 Z", fill=fill, **K3),
             circle(0, 0, 5, fill=fill, **K3), transform=f"translate({cx} {cy}) scale({s})")


def _flower(cx, cy, r, fill):
    import math
    petals = "".join(circle(cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a), r * 0.55, fill=fill, **ink(2))
                     for a in [i * math.pi * 2 / 5 - math.pi / 2 for i in range(5)])
    return petals + circle(cx, cy, r * 0.45, fill=BASE["Yellow"], **ink(2))


heart_shape, star_shape, sparkle_shape, bow_shape, flower_shape = _heart, _star, _sparkle, _bow, _flower

# Avatar category glyphs in category order 0..20 (letters A..U).
AVATAR_CATEGORIES = [
    ("Eyebrow", eyebrow), ("Eye", eye), ("Mouth", mouth), ("Face", face), ("Blush", blush),
    ("Bangs", bangs), ("BackHair", backhair), ("HairPiece", hairpiece), ("Top", top), ("Pants", pants),
    ("Skirt", skirt), ("Pose", pose), ("Socks", socks), ("Shoes", shoes), ("Necklace", necklace),
    ("Earring", earring), ("Hat", hat), ("Glasses", glasses), ("Bag", bag), ("Wings", wings), ("Tail", tail),
]

# Scene category glyphs in category order 0..5.
SCENE_CATEGORIES = [
    ("Avatar", avatar), ("Items", items), ("Pets", pets), ("Bubbles", bubbles), ("Stickers", stickers),
    ("Backgrounds", backgrounds),
]

# Tool glyphs: sprite suffix -> drawing.
TOOLS = {
    "Camera": camera, "Gif": gif, "Share": share, "Save": save, "Load": load, "FullScreen": fullscreen,
    "FullScreenExit": fullscreen_exit, "Mirror": mirror, "Layer": layer, "Delete": trash,
    "TrashOpen": trash_open, "Palette": palette, "Settings": gear, "Tutorial": question,
    "MoreGames": moregames, "Review": star, "StarEmpty": star_empty, "Privacy": privacy,
    "Exit": exit_door, "Plus": plus, "Minus": minus, "Check": check, "Cross": cross,
    "ArrowLeft": arrow_left, "ArrowRight": arrow_right, "ArrowUp": arrow_up, "ArrowDown": arrow_down,
    "Menu": menu, "Edit": edit, "Home": home, "Scene": scene, "Avatar": dress, "Music": music,
    "Sound": sound, "Reset": reset, "Play": play, "Language": language, "Debug": debug,
    "Record": record, "Heart": heart, "Skin": skin, "Hair": hair, "Eye": eye,
}
