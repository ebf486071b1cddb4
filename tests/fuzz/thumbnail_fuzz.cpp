// SPDX-License-Identifier: MIT
// A saved scene's thumbnail as the store may hold it: any bytes as JPEG, and any text through
// Base64 then JPEG, the way a slot's picture is read. Nothing may crash or allocate without bound.
// Run: pomwick_thumbnail_fuzz -max_len=65536 tests/fuzz/corpus-jpeg

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/image/jpeg_codec.h"
#include "storage/base64.h"
#include "storage/thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Any picture, and one that must have the thumbnail's size (a slot's picture is read so).
    (void)pw::decodeJpeg(std::span(data, size));
    (void)pw::decodeJpegOfSize(std::span(data, size), Thumbnail::iCapturedWidth, Thumbnail::iCapturedHeight);
    auto bytes = Base64Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (bytes) {
        (void)pw::decodeJpeg(*bytes);
        (void)pw::decodeJpegOfSize(*bytes, Thumbnail::iCapturedWidth, Thumbnail::iCapturedHeight);
    }
    return 0;
}
