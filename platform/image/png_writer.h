// SPDX-License-Identifier: MIT
#pragma once
// The quick PNG writer behind PngCompression::Fast (screen captures, the content bake): each row's
// filter chosen as libpng chooses (least sum of absolute differences of the five filters), rows
// filtered on several threads, and the whole deflated at once by libdeflate, which packs as tight
// as zlib's level 6 in a fraction of its time. A picture without any transparency is written as
// RGB, a quarter less to pack; decoders give back the same pixels, alpha 255.

#include <cstdint>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

struct PngWriteOptions {
    int level = 6;     // libdeflate level, 1..12
    int threads = 0;   // rows filtered on this many threads; 0: from the machine (1..4)
};

/// Encodes the picture; thread-safe (no shared state).
Result<std::vector<std::uint8_t>> writePngQuick(const Image& image, const PngWriteOptions& options = {});

} // namespace pw
