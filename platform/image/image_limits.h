// SPDX-License-Identifier: MIT
#pragma once
// The largest picture a decoder or rasteriser accepts: a broken or hostile header must not make us
// allocate gigabytes. Far above anything the game draws (1080x1920 screens, 4096 atlases).

#include <cstdint>

namespace pw::image_internal {

inline constexpr std::int64_t kMaxSide = 16384;
inline constexpr std::int64_t kMaxPixels = std::int64_t(8192) * 8192;

inline bool sizeAcceptable(std::int64_t w, std::int64_t h) {
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

} // namespace pw::image_internal
