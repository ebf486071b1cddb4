// SPDX-License-Identifier: MIT
// Slot text as it may be found in a store: any bytes to the strict Base64 decoder. What it
// accepts must encode back to the same text; nothing may crash.
// Run: pomwick_base64_fuzz -max_len=4096

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto bytes = Base64Decode(text);
    if (bytes && Base64Encode(*bytes) != text) std::abort();
    return 0;
}
