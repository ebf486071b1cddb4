// SPDX-License-Identifier: MIT
#include "platform/base/utf8.h"

namespace pw {
namespace {

/// How many bytes a sequence starting with `lead` has and the range its second byte must be in;
/// 0 for a byte that starts no sequence. (Unicode's table of well-formed byte sequences.)
struct Lead {
    std::size_t length;
    std::uint8_t secondLow, secondHigh;
};

Lead leadOf(std::uint8_t b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};   // no surrogates
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};   // nothing past U+10FFFF
    return {0, 0, 0};
}

/// Bytes of the well-formed character at the start, or (as a negative count) the length of the
/// maximal ill-formed subpart to replace.
long measure(std::span<const std::uint8_t> bytes) {
    Lead lead = leadOf(bytes[0]);
    if (lead.length == 0) return -1;
    if (lead.length == 1) return 1;
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i >= bytes.size()) return -long(i);
        std::uint8_t low = i == 1 ? lead.secondLow : 0x80, high = i == 1 ? lead.secondHigh : 0xBF;
        if (bytes[i] < low || bytes[i] > high) return -long(i);
    }
    return long(lead.length);
}

} // namespace

std::size_t decodeUtf8Char(std::span<const std::uint8_t> bytes, std::uint32_t& codePoint) {
    if (bytes.empty()) return 0;
    long n = measure(bytes);
    if (n <= 0) return 0;
    std::uint32_t cp = n == 1 ? bytes[0] : bytes[0] & (0x7F >> n);
    for (long i = 1; i < n; ++i) cp = (cp << 6) | (bytes[std::size_t(i)] & 0x3F);
    codePoint = cp;
    return std::size_t(n);
}

bool isValidUtf8(std::string_view text) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    while (!bytes.empty()) {
        long n = measure(bytes);
        if (n <= 0) return false;
        bytes = bytes.subspan(std::size_t(n));
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    while (!bytes.empty()) {
        long n = measure(bytes);
        if (n > 0) {
            out.append(reinterpret_cast<const char*>(bytes.data()), std::size_t(n));
            bytes = bytes.subspan(std::size_t(n));
        } else {
            appendUtf8(out, 0xFFFD);
            bytes = bytes.subspan(std::size_t(-n));
        }
    }
    return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace pw
