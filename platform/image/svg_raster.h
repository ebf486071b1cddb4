// SPDX-License-Identifier: MIT
#pragma once
// SVG to pixels with librsvg and cairo: how the content bake turns vector art into pictures.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

/// Renders the document at `scale` output pixels per SVG user unit (CSS pixel); the result is
/// ceil(width x scale) by ceil(height x scale), sized from the document's width/height or, when
/// those are missing or relative, its viewBox. Straight alpha. Safe to call from several threads
/// at once (each call has its own handle and surface). External references are refused.
Result<Image> rasteriseSvg(std::span<const std::uint8_t> svgBytes, double scale);

/// As rasteriseSvg, reading the file; references to files beside it resolve. Errors name the path.
Result<Image> rasteriseSvgFile(const std::filesystem::path& path, double scale);

} // namespace pw
