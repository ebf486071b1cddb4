// SPDX-License-Identifier: MIT
// Catalogue data files from a damaged or altered resource tree: any text to the three parsers.
// Run: pomwick_catalogue_fuzz -max_len=16384 tests/fuzz/corpus-catalogue

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/catalogue_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ParseAvatarData(text);
    (void)ParseSceneData(text);
    (void)ParseCategoryItemCount(text);
    return 0;
}
