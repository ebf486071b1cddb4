// SPDX-License-Identifier: MIT
#pragma once
// Whole-file reads and writes for the codecs' file helpers.

#include "platform/base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace pw {

/// Reads the whole file; the error names the path.
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path);

/// Writes the bytes to a fresh sibling temporary (created exclusively) and renames it over path,
/// so a reader never sees half a file; not flushed to the disk (replaceFile with Synced is).
Status writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace pw
