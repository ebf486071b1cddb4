// SPDX-License-Identifier: MIT
#pragma once
// The three kinds of value the preference store keeps, as the game reads and writes them.

#include <string>
#include <string_view>
#include <variant>

namespace pw {

/// Order matters: the index is the type code stored beside each value.
using PrefValue = std::variant<int, float, std::string>;

enum class PrefType { Int = 0, Float = 1, String = 2 };

inline PrefType prefTypeOf(const PrefValue& v) { return PrefType(v.index()); }

/// "int", "float" or "string": the names the command line uses.
inline std::string_view prefTypeName(PrefType t) {
    switch (t) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    }
    return "?";
}

} // namespace pw
