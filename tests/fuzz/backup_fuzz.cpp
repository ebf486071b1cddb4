// SPDX-License-Identifier: MIT
// A backup file as a parent might pick one: any bytes to the reader. What it accepts must be
// written back to the same bytes (one form per content), and nothing may crash or read far.
// Run: pomwick_backup_fuzz -max_len=65536 tests/fuzz/corpus-backup

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "capture/backup_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    auto entries = ReadBackupFile(bytes);
    if (!entries) return 0;
    std::vector<std::uint8_t> again = WriteBackupFile(*entries);
    if (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    return 0;
}
