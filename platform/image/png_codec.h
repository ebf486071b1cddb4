// SPDX-License-Identifier: MIT
#pragma once
// PNG reading and writing for pictures, captures and the content bake. Any PNG colour type and bit
// depth decodes to straight-alpha RGBA8; encoding writes RGBA8.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

/// Decodes a whole PNG held in memory; damaged or truncated data is an error, never a crash.
/// The game's own pictures take the quick reader (png_reader.h), everything else libpng.
Result<Image> decodePng(std::span<const std::uint8_t> bytes);

/// Any PNG through libpng alone: what decodePng gives for what the quick reader leaves.
Result<Image> decodePngWithLibpng(std::span<const std::uint8_t> bytes);

/// Small: libpng with zlib's usual effort. Fast: our own writer (png_writer.h), libpng's filter
/// choice with libdeflate, rows filtered in parallel: under half the time and no larger; what the
/// bake and the screen captures use. A picture with no transparency is written as RGB.
enum class PngCompression { Small, Fast };

/// Encodes as 8-bit RGBA. Thread-safe (no shared state).
Result<std::vector<std::uint8_t>> encodePng(const Image& image, PngCompression compression = PngCompression::Small);

/// A PNG as kept in a gallery: an sRGB chunk (the game's pixels are sRGB; viewers that manage
/// colour otherwise guess) and a "Creation Time" text chunk (`creationTime`, ISO 8601, e.g.
/// "2026-06-01T10:00:00"; none when empty) put after the header; chunks of the same kind already
/// there are kept and no second one added. Bytes that are not a PNG come back unchanged.
std::vector<std::uint8_t> withGalleryChunks(std::span<const std::uint8_t> png, std::string_view creationTime);

/// decodePng of the file's bytes; errors name the path.
Result<Image> loadPngFile(const std::filesystem::path& path);

/// The width and height a PNG file's header gives, read without decoding it.
struct PngSize { int width = 0, height = 0; };
Result<PngSize> readPngSize(const std::filesystem::path& path);

/// Encodes and writes atomically (temporary file, then rename); errors name the path.
Status savePngFile(const Image& image, const std::filesystem::path& path,
                   PngCompression compression = PngCompression::Small);

} // namespace pw
