// SPDX-License-Identifier: MIT
#pragma once
// Oklab, a perceptual colour space: equal distances look about equally different, so palettes
// chosen in it spend their colours where the eye notices. sRGB 8-bit in, floats out.

#include <array>
#include <cmath>
#include <cstdint>

namespace pw {

struct Lab {
    float L = 0, a = 0, b = 0;
};

inline float labDistance2(const Lab& p, const Lab& q) {
    float dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

/// sRGB channel 0..255 to linear light 0..1, through a table built once.
inline float srgbToLinear(std::uint8_t c) {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double v = i / 255.0;
            t[std::size_t(i)] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table[c];
}

inline Lab rgbToOklab(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8) {
    float r = srgbToLinear(r8), g = srgbToLinear(g8), b = srgbToLinear(b8);
    float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

} // namespace pw
