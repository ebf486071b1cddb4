/*
 * Decodes UTF-8 strictly, one character at a time; the whole-text check repeats that step until
 * the bytes run out or one fails.
 */
#include "storage/utf8.h"

size_t DecodeUtf8Char(std::span<const uint8_t> bytes, uint32_t& codePoint) {
    if (bytes.empty()) return 0;
    uint8_t b0 = bytes[0];
    size_t n = 0;
    uint32_t cp = 0, min = 0;
    if (b0 < 0x80) { codePoint = b0; return 1; }
    if ((b0 & 0xE0) == 0xC0) { n = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    if (bytes.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (bytes[i] & 0x3F);
    }
    // min is the smallest value that needs n bytes, so overlong forms fail: C0 80 decodes to 0,
    // below 0x80. The output is written only after this check passes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return n;
}

bool IsValidUtf8(std::string_view text) {
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    while (!bytes.empty()) {
        uint32_t cp = 0;
        size_t n = DecodeUtf8Char(bytes, cp);
        if (n == 0) return false;
        bytes = bytes.subspan(n);
    }
    return true;
}
