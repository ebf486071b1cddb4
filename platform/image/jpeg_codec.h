// SPDX-License-Identifier: MIT
#pragma once
// JPEG for slot thumbnails and photos: decoding gives opaque RGBA, encoding drops alpha.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

/// Decodes a baseline or progressive JPEG into opaque RGBA. Damaged or truncated data (anything
/// libjpeg warns about) is an error, so a half-decoded picture never reaches the screen.
Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes);
/// As decodeJpeg, for a picture that must be exactly width x height: any other size is refused
/// from the header, before a pixel is decoded or allocated.
Result<Image> decodeJpegOfSize(std::span<const std::uint8_t> bytes, int width, int height);

/// Encodes RGB (alpha is ignored) with 4:2:0 chroma; quality is clamped to 1..100. Thread-safe.
Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality);

} // namespace pw
