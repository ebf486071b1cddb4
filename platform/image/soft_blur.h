// SPDX-License-Identifier: MIT
#pragma once
// Soft pictures made from sharp ones: a blur and a smooth stretch, for backdrops drawn behind
// the game (a blocky stretch or a hard outline there draws the eye away from the game).

#include "platform/image/image.h"

namespace pw {

/// A soft blur: `passes` box blurs of the given radius in pixels, along rows then columns (three
/// passes come close to a Gaussian). Edges repeat their outermost pixels.
Image blurred(const Image& src, int radius, int passes = 3);

/// The picture stretched to width x height with bilinear filtering (pixel centres aligned).
Image resizedBilinear(const Image& src, int width, int height);

/// The part `from` of src made smaller to width x height by averaging every source pixel each
/// destination pixel covers (weighted by alpha, so transparent pixels lend no colour). A bilinear
/// stretch to a half or less reads only some pixels, and fine lines break up; this keeps them.
Image shrunkByArea(const Image& src, int fromX, int fromY, int fromW, int fromH, int width, int height);

} // namespace pw
