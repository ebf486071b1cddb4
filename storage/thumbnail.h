// SPDX-License-Identifier: MIT
#pragma once
// Slot thumbnails: the scene drawn at screen size, cut to 8:9 around its centre, shrunk to
// 320 x 360 with bilinear filtering and kept as a quality-75 JPEG in Base64.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"
#include "platform/render/changed_area.h"

/// 24-bit RGB with rows counted from the bottom: pixel (x, y) is element x + y * width.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;   // width * height * 3

    RgbPicture() = default;
    RgbPicture(int w, int h) : width(w), height(h), rgb(std::size_t(w) * std::size_t(h) * 3, 0) {}
    uint8_t* at(int x, int y) { return rgb.data() + (std::size_t(x) + std::size_t(y) * std::size_t(width)) * 3; }
    const uint8_t* at(int x, int y) const {
        return rgb.data() + (std::size_t(x) + std::size_t(y) * std::size_t(width)) * 3;
    }
    bool operator==(const RgbPicture&) const = default;
};

namespace Thumbnail {
inline constexpr int iCapturedWidth = 320;
inline constexpr int iCapturedHeight = 360;
/// Rows at the bottom of a stored thumbnail that are never shown.
inline constexpr int kHiddenRows = 30;
inline constexpr int kJpegQuality = 75;
} // namespace Thumbnail

/// Where the centred region of the target's aspect ratio starts in the source, and the scale.
struct CropPlan {
    float factor = 1;
    int xOffset = 0;
    int yOffset = 0;
};
CropPlan PlanCrop(int sw, int sh, int tw, int th);

/// The target-size picture: the centred part of `source` with the target's aspect ratio,
/// sampled bilinearly on floats and rounded to the nearest byte, ties to even.
RgbPicture ResampleAndCrop(const RgbPicture& source, int tw, int th);
/// The pixels of a sw x sh picture, rows from the top as the engine draws it, that
/// ResampleAndCrop reads of its bottom-up copy: the rest need not be drawn.
pw::PixelRect SampledArea(int sw, int sh, int tw, int th);

/// Between the engine's pictures (rows from the top, RGBA) and bottom-up RGB.
RgbPicture RgbFromImage(const pw::Image& image);
pw::Image ImageFromRgb(const RgbPicture& picture);

/// The stored text of a thumbnail: Base64 of a quality-75 JPEG of `picture`.
pw::Result<std::string> EncodeThumbnail(const RgbPicture& picture);
/// Decodes a stored text; fails on anything that is not a 320 x 360 JPEG in Base64.
pw::Result<pw::Image> DecodeThumbnail(std::string_view text);
