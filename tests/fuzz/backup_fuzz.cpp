// SPDX-License-Identifier: MIT
// A backup file as a parent might pick one: any bytes to the reader, once as they are and once
// with a checksum that matches them (so the entries behind the checksum are explored too, as a
// file built to hurt would carry one). What it accepts must be written back to the same bytes
// (one form per content), and nothing may crash or read out of bounds.
// Run: pomwick_backup_fuzz -max_len=65536 tests/fuzz/corpus-backup

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "storage/backup_file.h"

namespace {

void ReadAndCheck(std::span<const std::uint8_t> bytes) {
    auto entries = ReadBackupFile(bytes);
    if (!entries) return;
    std::vector<std::uint8_t> again = WriteBackupFile(*entries);
    if (again.size() != bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAndCheck({data, size});
    if (size >= 4) {
        std::vector<std::uint8_t> signedCopy(data, data + size);
        std::uint32_t crc = Crc32(std::span(signedCopy).first(size - 4));
        for (int i = 0; i < 4; ++i) signedCopy[size - 4 + std::size_t(i)] = std::uint8_t(crc >> (8 * i));
        ReadAndCheck(signedCopy);
    }
    return 0;
}
