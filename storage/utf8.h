#pragma once
// UTF-8 checks for text read from stored records.

#include <cstdint>
#include <span>
#include <string_view>

/// Decodes one UTF-8 character; returns the bytes used, 0 if invalid or truncated.
size_t DecodeUtf8Char(std::span<const uint8_t> bytes, uint32_t& codePoint);
/// True if `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
