// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 checks for text read from stored records (the engine's own rules, under the names the
// record code uses).

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/utf8.h"

/// Decodes one UTF-8 character; returns the bytes used, 0 if invalid or truncated.
inline size_t DecodeUtf8Char(std::span<const uint8_t> bytes, uint32_t& codePoint) {
    return pw::decodeUtf8Char(bytes, codePoint);
}
/// True if `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
inline bool IsValidUtf8(std::string_view text) { return pw::isValidUtf8(text); }
