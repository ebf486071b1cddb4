// SPDX-License-Identifier: MIT
#include "platform/text/phrase_breaks.h"

#include <cstdint>

namespace pw {
namespace {

enum class Kind { Hiragana, Katakana, Han, Thai, Opening, Closing, Space, Other };

Kind kindOf(char32_t c) {
    if (c == ' ' || c == '\n' || c == '\t' || c == 0x3000 || c == 0x200B) return Kind::Space;
    if (c == 0x30FB || c == 0xFF65) return Kind::Closing;   // the middle dot between listed words
    if (c >= 0x3041 && c <= 0x309F) return Kind::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return Kind::Katakana;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        c == 0x3005 || c == 0x3006)
        return Kind::Han;
    if (c >= 0x0E00 && c <= 0x0E7F) return Kind::Thai;
    switch (c) {
    case 0x300C: case 0x300E: case 0xFF08: case 0x3010: case 0x3008: case 0x300A: case 0x201C: case 0x2018:
    case '(': case '[': case '"':
        return Kind::Opening;
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
    case 0x300D: case 0x300F: case 0xFF09: case 0x3011: case 0x3009: case 0x300B: case 0x201D: case 0x2019:
    case 0x2026: case 0xFF5E: case 0x301C: case '!': case '?': case ',': case '.': case ':': case ';': case ')':
    case ']':
        return Kind::Closing;
    default:
        return Kind::Other;
    }
}

bool cjkOrThai(Kind k) {
    return k == Kind::Hiragana || k == Kind::Katakana || k == Kind::Han || k == Kind::Thai;
}

/// May a line break between a character of kind a and the next, of kind b?
bool breakAllowed(Kind a, Kind b, int language) {
    if (a == Kind::Space || b == Kind::Space || a == Kind::Closing || b == Kind::Opening) return true;
    // A Japanese particle stays with the Latin word or number before it ("GIFを").
    if (language == 1 && a == Kind::Other && b == Kind::Hiragana) return false;
    if (cjkOrThai(a) != cjkOrThai(b)) return true;   // Latin letters, digits, symbols next to the script
    if (!cjkOrThai(a)) return true;                  // between Latin words the usual rules apply
    if (language == 1) return a == Kind::Hiragana && (b == Kind::Han || b == Kind::Katakana);
    return false;                                    // Chinese and Thai: only at punctuation and spaces
}

/// Decodes one UTF-8 character at i; advances i. Invalid bytes count as one character each.
char32_t next(std::string_view s, std::size_t& i) {
    auto b = std::uint8_t(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) n = 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n; ++k) c = (c << 6) | (std::uint8_t(s[i + k]) & 0x3F);
    i += std::size_t(n);
    return c;
}

} // namespace

std::vector<std::pair<int, int>> phraseSpans(std::string_view utf8, int languageIndex) {
    std::vector<std::pair<int, int>> spans;
    if (languageIndex != 1 && languageIndex != 3 && languageIndex != 4 && languageIndex != 10) return spans;
    int start = -1, count = 0;
    Kind previous = Kind::Space, beforePrevious = Kind::Space;
    char32_t previousChar = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t at = i;
        char32_t c = next(utf8, i);
        Kind k = kindOf(c);
        // The polite prefixes お and ご belong to the word they start ("お友だち").
        bool prefix = languageIndex == 1 && (previousChar == U'お' || previousChar == U'ご') &&
                      beforePrevious != Kind::Hiragana;
        if (count > 0 && !prefix && breakAllowed(previous, k, languageIndex)) {
            if (count > 1) spans.emplace_back(start, int(at));
            count = 0;
        }
        if (count == 0) start = int(at);
        ++count;
        beforePrevious = previous;
        previous = k;
        previousChar = c;
    }
    if (count > 1) spans.emplace_back(start, int(utf8.size()));
    return spans;
}

} // namespace pw
