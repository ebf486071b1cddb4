#pragma once
// Colour reduction for GIF: one median-cut palette for a whole animation (so colours do not flicker
// from frame to frame) and a nearest-colour mapper with a light ordered dither.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/image/image.h"

namespace pw {

using Rgb = std::array<std::uint8_t, 3>;

/// At most maxColors colours (1..256) chosen by median cut over a 5-bit-per-channel histogram of
/// every frame; alpha is ignored. Each colour is the exact mean of the pixels it stands for, so
/// flat areas keep their colour. Deterministic.
std::vector<Rgb> medianCutPalette(const std::vector<Image>& frames, int maxColors);

/// Maps pixels to palette indices. Keeps a lazily filled cache, so use one per thread.
class PaletteMapper {
public:
    explicit PaletteMapper(std::vector<Rgb> palette);

    /// Index of the colour nearest to (r, g, b).
    std::uint8_t nearest(int r, int g, int b);

    /// Indices of one frame, row by row, with a 4x4 Bayer dither of about +-4 levels: smooths
    /// gradients, and being tied to the pixel position it does not crawl between frames.
    std::vector<std::uint8_t> mapFrame(const Image& frame);

private:
    std::vector<Rgb> m_palette;
    std::vector<std::int16_t> m_cache;   // 6 bits per channel; -1 = not looked up yet
};

} // namespace pw
