// SPDX-License-Identifier: MIT
#include "platform/image/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/base/safe_file.h"
#include "platform/image/c_handle.h"

namespace pw {
namespace {

using FilePtr = image_internal::CHandle<std::FILE, std::fclose>;

// Reads errno, so call it straight after the call that failed, before another library call can
// overwrite it.
std::string lastOsError() { return std::strerror(errno); }

} // namespace

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return fail(path.string(), ": ", lastOsError());
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        // A short count means end of file or an error, which ferror tells apart below. A file of
        // exactly 65536 bytes takes a second read, which returns 0 and ends the loop.
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        bytes.insert(bytes.end(), chunk, chunk + n);
        if (n < sizeof chunk) break;
    }
    if (std::ferror(f.get())) return fail(path.string(), ": read error");
    return bytes;
}

Status writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return replaceFile(path, bytes, Durability::Cached);
}

} // namespace pw
