// SPDX-License-Identifier: MIT
#pragma once
// How a piece of text is set: size, colour, box, alignment and language.

#include "platform/base/color.h"

#include <string_view>

namespace pw {

enum class TextAlign { Left, Centre, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// Language indices of the game, 0..11; anything else is set as English.
inline constexpr int kLanguageCount = 12;

/// Pango language tag of a language index ("en", "ja", "ko", "zh-cn", "zh-tw", ...).
/// The tag picks the Han glyph forms (Japanese, Simplified, Traditional) and the fonts.
std::string_view languageTag(int languageIndex);

struct TextStyle {
    float fontSize = 32;      // em size in layout units (reference pixels)
    float pixelScale = 1;     // image pixels per layout unit; the font is fontSize × pixelScale px
    Color color = Color::white();
    bool bold = false;
    int maxWidthPx = 0;       // 0: no wrapping, the image is as wide as the text; else wraps at
                              // word boundaries (long words at characters) and the image is this wide
    int maxHeightPx = 0;      // 0: the image is as tall as the text; else the image is this tall,
                              // the text placed by verticalAlign and cut off below/above
    bool ellipsis = false;    // with maxWidthPx: ends with "…" where the text would be cut off
                              // (at maxHeightPx, or after one line per paragraph without it)
    // Fitting the box (maxHeightPx, the wrap width, and fitWidthPx for unwrapped text): below 1,
    // a text too large for it is set smaller, down to fontSize × minFontScale, before anything
    // is cut; above 1, a text that fits is set larger, up to fontSize × maxFontScale, to fill it.
    float minFontScale = 1;
    float maxFontScale = 1;
    int fitWidthPx = 0;       // unwrapped text: the width of its box (0: none)
    TextAlign align = TextAlign::Left;
    TextVAlign verticalAlign = TextVAlign::Top;
    float lineSpacing = 1;    // baseline distance as a multiple of the font's line height
    int language = 0;         // language index
    Color highlight = Color::clear();   // drawn behind the text's lines; clear: none

    float fontPx() const { return fontSize * pixelScale; }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

} // namespace pw
