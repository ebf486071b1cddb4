// SPDX-License-Identifier: MIT
#pragma once
// RGBA colour with components 0..1, as tints and text colours use them.

namespace pw {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace pw
