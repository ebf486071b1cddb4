// SPDX-License-Identifier: MIT
#pragma once
// Numbers from outside (command lines, scripts, files): the whole text must be the number,
// parsed with std::from_chars; anything else is nothing, never an exception or a silent 0.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/base/float_from_chars.h"

namespace pw {

inline std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

/// Finite values only: "nan" and "inf" are not numbers a player's data or a script needs.
inline std::optional<double> parseDouble(std::string_view s) {
    double v = 0;
    auto [end, ec] = floatFromChars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace pw
