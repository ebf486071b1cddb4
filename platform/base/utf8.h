// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 as every text from outside needs it: checked, decoded one character at a time, and
// repaired the way .NET's UTF-8 decoder repairs it (each maximal ill-formed subpart becomes one
// U+FFFD), so stored records written by either side read the same.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pw {

/// Decodes one UTF-8 character; returns the bytes used, 0 if invalid or truncated.
std::size_t decodeUtf8Char(std::span<const std::uint8_t> bytes, std::uint32_t& codePoint);
/// True if `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isValidUtf8(std::string_view text);
/// `text` with every maximal ill-formed subpart replaced by U+FFFD (Unicode's recommended
/// practice, which .NET follows); valid text comes back unchanged.
std::string toValidUtf8(std::string_view text);
/// Appends a code point as UTF-8.
void appendUtf8(std::string& out, std::uint32_t codePoint);

} // namespace pw
