// SPDX-License-Identifier: MIT
#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks: the text form of
// every stored record.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

std::string Base64Encode(std::span<const uint8_t> bytes);

/// Strict: rejects characters outside the alphabet (whitespace too), a length that is not a
/// multiple of 4, misplaced padding and non-zero bits in the last character before padding.
pw::Result<std::vector<uint8_t>> Base64Decode(std::string_view text);
