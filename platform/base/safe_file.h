// SPDX-License-Identifier: MIT
#pragma once
// Files beside the game's data that anyone with the folder may have planted: read only regular
// files of a bounded size, never block on a FIFO or a device, and write by a temporary made
// fresh (never through a link or over someone's file), flushed to the disk before it takes the
// real name.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/base/result.h"

namespace pw {

/// An open file descriptor, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(UniqueFd&& o) noexcept : m_fd(o.release()) {}
    UniqueFd& operator=(UniqueFd&& o) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd = -1;
};

/// The whole of a regular file of at most `maxBytes`. A link, FIFO, device or folder is refused
/// without being opened for reading (a FIFO would block the caller, /dev/zero never ends), and
/// so is a larger file. The error names the path.
Result<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

enum class Durability {
    Synced,   // on the disk before the call returns: the file, then its folder's entry
    Cached,   // left to the system (build tools writing many files)
};

/// Replaces `path` with `bytes`: a temporary of a fresh name beside it, created exclusively
/// (a planted file or link of any name is never written through), written, flushed, renamed
/// over `path`. A failure leaves `path` as it was and no temporary behind. A link at `path`
/// itself is replaced, not followed.
Status replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   Durability durability = Durability::Synced);
Status replaceFile(const std::filesystem::path& path, std::string_view text, Durability durability = Durability::Synced);

/// Opens the folder `relative` below the open folder `base`, making missing parts; every part
/// must be a real folder, not a link (so nothing leads out of `base`). `relative` has no "..".
Result<UniqueFd> openFolderBelow(int base, const std::filesystem::path& relative);

/// Adds `bytes` as a new file `name` in the open folder `folder`, never over an existing file
/// or link: false (not an error) when the name is taken. Written exclusively to a temporary,
/// flushed, linked in under the name, the folder flushed.
Result<bool> addNewFile(int folder, const std::string& name, std::span<const std::uint8_t> bytes);

} // namespace pw
