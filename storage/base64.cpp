// SPDX-License-Identifier: MIT
#include "storage/base64.h"

#include <array>

namespace {

// Converts between raw bytes and base64 text, both ways working on groups of 3 bytes and 4
// characters packed into a 24-bit integer. The decode table is derived from the alphabet at
// compile time, so the two directions cannot disagree. Decoding stops at the first bad character
// and reports its offset; empty input gives empty output in both directions.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks bytes outside the alphabet; zero would not do, because it is the value of 'A'.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    // One or two bytes are left over: the single byte 0x41 gives n = 0x410000 and the text "QQ==".
    if (rest > 0) {
        uint32_t n = uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

pw::Result<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return pw::fail("base64: length ", std::to_string(text.size()), " is not a multiple of 4");
    size_t padding = 0;
    // Reading the second-last character is in bounds, since a non-empty text has at least 4
    // characters here.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        size_t quadPadding = last ? padding : 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            // Padding positions add six zero bits, so n is 24 bits wide in the last group too.
            if (k >= 4 - quadPadding) {
                n <<= 6;
                continue;
            }
            int8_t v = kDecode[c];
            if (v < 0) {
                if (c == '=') return pw::fail("base64: padding at offset ", std::to_string(i + k), " before the end");
                return pw::fail("base64: invalid character at offset ", std::to_string(i + k));
            }
            n = (n << 6) | static_cast<uint32_t>(v);
        }
        // "QQ==" gives n = 0x410000 and passes; "QR==" gives 0x411000 and is refused, so one byte
        // sequence has a single accepted spelling.
        if ((quadPadding == 1 && (n & 0xFF) != 0) || (quadPadding == 2 && (n & 0xFFFF) != 0))
            return pw::fail("base64: non-zero bits before the padding at offset ", std::to_string(i));
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (quadPadding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (quadPadding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}
