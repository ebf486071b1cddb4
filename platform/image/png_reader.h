// SPDX-License-Identifier: MIT
#pragma once
// The quick PNG reader: the game's own pictures (the bake writes them with png_writer.h: 8-bit RGB
// or RGBA, not interlaced, no colour chunks) inflate through libdeflate, about ten times zlib's
// speed, and are unfiltered straight into the picture. Anything else, and anything this reader finds
// odd, goes to libpng, so both give the same pixels and the same verdict on damaged data.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

/// The picture, or nothing when these bytes are not of the simple kind this reader takes (or are
/// damaged): the caller then asks libpng. Thread-safe (no shared state).
std::optional<Image> readPngQuick(std::span<const std::uint8_t> bytes);

} // namespace pw
