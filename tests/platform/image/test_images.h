// SPDX-License-Identifier: MIT
#pragma once
// Small deterministic pictures for the image tests.

#include <cstdint>

#include "platform/image/image.h"

namespace pw::test {

/// Every channel varies (alpha too), with a seed so frames can differ.
inline Image patternImage(int w, int h, int seed = 0) {
    Image img(w, h);
    std::uint32_t state = 2463534242u + std::uint32_t(seed) * 7919u;
    for (auto& byte : img.rgba) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = std::uint8_t(state);
    }
    return img;
}

/// Smooth colour ramps, opaque: what lossy codecs are meant for.
inline Image gradientImage(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = std::uint8_t(x * 255 / (w - 1));
            p[1] = std::uint8_t(y * 255 / (h - 1));
            p[2] = std::uint8_t((x + y) * 127 / (w + h - 2));
            p[3] = 255;
        }
    return img;
}

inline Image solidImage(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    Image img(w, h);
    for (int i = 0; i < w * h; ++i) {
        img.rgba[std::size_t(i) * 4 + 0] = r;
        img.rgba[std::size_t(i) * 4 + 1] = g;
        img.rgba[std::size_t(i) * 4 + 2] = b;
        img.rgba[std::size_t(i) * 4 + 3] = a;
    }
    return img;
}

} // namespace pw::test
