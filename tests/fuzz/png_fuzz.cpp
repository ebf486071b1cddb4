// SPDX-License-Identifier: MIT
// Any bytes as a PNG: the quick reader must never crash or read outside the input, and where it
// takes a file it must give exactly libpng's pixels (it leaves everything else to libpng).
// Run: pomwick_png_fuzz -max_len=65536 tests/fuzz/corpus-png

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/png_codec.h"
#include "platform/image/png_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    std::optional<pw::Image> quick = pw::readPngQuick(bytes);
    if (!quick) return 0;
    auto reference = pw::decodePngWithLibpng(bytes);
    if (!reference || reference->width != quick->width || reference->height != quick->height ||
        reference->rgba != quick->rgba)
        std::abort();
    return 0;
}
