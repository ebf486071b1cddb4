/*
 * Moves whole files between disk and memory through C stdio, turning failures into error results
 * that start with the path the caller gave. Reading grows a vector chunk by chunk; writing fills a
 * neighbouring ".part" file that takes the target's name once it is complete.
 */
#include "platform/image/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/image/c_handle.h"

namespace pw {
namespace {

using FilePtr = image_internal::CHandle<std::FILE, std::fclose>;

std::string lastOsError() { return std::strerror(errno); }

} // namespace

Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path) {
    FilePtr f(std::fopen(path.c_str(), "rb"));
    if (!f) return fail(path.string(), ": ", lastOsError());
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
        bytes.insert(bytes.end(), chunk, chunk + n);
        // A short count means end of file or an error; ferror after the loop tells them apart.
        if (n < sizeof chunk) break;
    }
    if (std::ferror(f.get())) return fail(path.string(), ": read error");
    return bytes;
}

Status writeFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::filesystem::path tmp = path;
    tmp += ".part";
    {
        FilePtr f(std::fopen(tmp.c_str(), "wb"));
        if (!f) return fail(path.string(), ": ", lastOsError());
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
        // fclose flushes buffered bytes and can fail on a full disk, so its result counts too;
        // release() stops the handle from closing the file again.
        bool closed = std::fclose(f.release()) == 0;
        if (!written || !closed) {
            std::error_code ignored;
            std::filesystem::remove(tmp, ignored);
            return fail(path.string(), ": write error");
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return fail(path.string(), ": ", ec.message());
    }
    return {};
}

} // namespace pw
