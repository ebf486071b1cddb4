#pragma once
// Colour reduction of one animation frame for GIF. Each frame gets its own palette of up to 255
// colours, chosen in Oklab (median cut, then k-means passes) from only the pixels that changed since
// the previous frame; unchanged pixels become transparent, so the viewer keeps showing what it
// showed, and the file stores little more than what moves. A frame needs only its own pixels and
// the previous frame's, so frames are reduced in parallel, each on any thread.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/image/image.h"

namespace pw {

using Rgb = std::array<std::uint8_t, 3>;

enum class GifDither {
    None,        // nearest colour: best for flat cartoon art (sharpest, smallest)
    Diffusion,   // Floyd-Steinberg, serpentine: best for gradients that 255 colours cannot hold
    Ordered,     // 8x8 Bayer: steady between frames, but noisier than diffusion
    Automatic,   // per frame, by its measured error: diffusion only where nearest colour is too coarse
};

struct GifQuality {
    int maxColors = 255;      // opaque colours per frame, 2..255 (one more slot is the transparent one)
    int refinePasses = 4;     // k-means passes after the median cut
    GifDither dither = GifDither::Automatic;
    /// An unchanged pixel is stored as the colour of the run it sits in, rather than transparent,
    /// when that colour is within this squared RGB distance of it: long runs pack better.
    int runTolerance = 3;
    /// Automatic dither diffuses when the mean squared RGB error of nearest colour exceeds this.
    float diffuseAboveError = 24.0f;
};

/// The recorder's quality setting, 1..100 (clamped). As with the sampling factor of common GIF
/// recorders, lower is finer: up to 20 full effort (four k-means passes, unchanged pixels kept
/// within about one level per channel); above it fewer passes and looser runs, for speed and size.
GifQuality gifQualityForSetting(int setting);

/// One frame ready for LZW: a rectangle of palette indices.
struct GifFrameIndices {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Rgb> palette;      // 1..256 colours, the transparent slot included
    int transparent = -1;          // index meaning "unchanged"; -1: none
    std::vector<std::uint8_t> indices;   // width * height, row by row
};

/// Reduces `frame`; with `previous` (the frame before, same size), only what changed is stored.
/// Identical inputs give identical outputs. Alpha is ignored.
GifFrameIndices quantiseGifFrame(const Image& frame, const Image* previous, const GifQuality& quality);

/// Draws a reduced frame onto a canvas the way a viewer does (transparent pixels keep what was
/// there): for tests and measurements.
void composeGifFrame(const GifFrameIndices& frame, Image& canvas);

} // namespace pw
