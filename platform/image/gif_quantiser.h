// SPDX-License-Identifier: MIT
#pragma once
// Colour reduction of animation frames for GIF, in two steps per frame.
//
// reduceGifFrame: each frame gets its own palette, chosen in Oklab (median cut, then k-means
// passes) from only the pixels that changed since the previous frame; unchanged pixels are left
// to the viewer, which keeps showing what it showed, so the file stores little more than what
// moves. It needs only the frame and the one before, so frames are reduced in parallel.
//
// finishGifFrame, in frame order: knows what the viewer shows (the canvas), so it stores an
// unchanged pixel as transparent or as the colour of the run it sits in, whichever packs better
// without showing it worse, and it spends the palette entries the frame left free on mending
// still pixels that earlier frames showed off-colour, a band of rows per frame. Over a recording
// the still parts of the picture thus come ever closer to the original.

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
    /// Mending: entries kept free after the first frame, the number of bands the picture is mended
    /// in (one band per frame), and the squared RGB error above which a shown pixel is mended.
    int refineReserve = 128;
    int refineBands = 8;
    int refineAboveError = 3;
};

/// The recorder's quality setting, 1..100 (clamped). As with the sampling factor of common GIF
/// recorders, lower is finer: up to 20 full effort (four k-means passes), from exact runs and mends
/// at 1 to about one level per channel at 20; above it fewer passes and looser runs, for speed and
/// size. Every step of the range trades size for fidelity.
GifQuality gifQualityForSetting(int setting);

/// One frame: a rectangle of palette indices. After reduceGifFrame the pixels that did not change
/// hold 255 and the palette has no transparent entry yet; after finishGifFrame it is ready for LZW.
struct GifFrameIndices {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Rgb> palette;      // 1..256 colours, the transparent slot included
    int transparent = -1;          // index meaning "unchanged"; -1: none
    std::vector<std::uint8_t> indices;   // width * height, row by row
};

/// Reduces `frame`; with `previous` (the frame before, same size), only what changed is kept (an
/// empty rectangle when nothing did). Identical inputs give identical outputs. Alpha is ignored.
GifFrameIndices reduceGifFrame(const Image& frame, const Image* previous, const GifQuality& quality);

/// Completes a reduced frame against `canvas`, what the viewer shows before it (any content for
/// frame 0, which is resized to the frame), and draws the frame onto it. Frames in order.
void finishGifFrame(GifFrameIndices& reduced, const Image& frame, Image& canvas, const GifQuality& quality,
                    int frameIndex);

/// Draws a reduced frame onto a canvas the way a viewer does (transparent pixels keep what was
/// there): for tests and measurements.
void composeGifFrame(const GifFrameIndices& frame, Image& canvas);

} // namespace pw
