// SPDX-License-Identifier: MIT
#pragma once
// Pixel operations on Image: alpha conversions for libraries that work premultiplied (cairo), cutting
// and pasting for atlases and captures, and tolerant comparison for golden-image tests.

#include "platform/image/image.h"

namespace pw {

/// A rectangle in pixels, top-left origin.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Multiplies colour by alpha in place (rounded), for consumers that want premultiplied pixels.
void premultiply(Image& image);

/// Divides colour by alpha in place (rounded); fully transparent pixels become 0,0,0,0.
void unpremultiply(Image& image);

/// The part of src inside rect; whatever lies outside src is cut away, so the result may be
/// smaller than rect or empty.
Image crop(const Image& src, PixelRect rect);

/// Copies (no blending) the part `from` of src into dst with its top-left at (dstX, dstY); pixels
/// that would fall outside either image are skipped.
void blit(const Image& src, PixelRect from, Image& dst, int dstX, int dstY);

/// Copies all of src into dst at (dstX, dstY).
void blit(const Image& src, Image& dst, int dstX, int dstY);

/// True when every pixel has alpha 0 (and for an empty image).
bool isFullyTransparent(const Image& image);

/// Same size, and every pixel's alpha and premultiplied colour differ by at most tolerance (0..255).
/// Premultiplied, because the colour of a (nearly) transparent straight-alpha pixel is noise that
/// no one ever sees.
bool sameWithin(const Image& a, const Image& b, int tolerance);

} // namespace pw
