// SPDX-License-Identifier: MIT
#include "platform/base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace pw {
namespace {

std::string why() { return std::strerror(errno); }

int retry(auto call) {
    int r;
    do r = call();
    while (r < 0 && errno == EINTR);
    return r;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// A name nobody could have guessed ahead: a planted file or link of a fixed name is never
// the one written.
std::string temporaryName(const std::string& base) {
    std::random_device rd;
    char tag[24];
    std::snprintf(tag, sizeof tag, ".%08x%08x.tmp", rd(), rd());
    return "." + base + tag;
}

// Creates a fresh temporary in `folder`, writes `bytes`, flushes them when asked; its name.
Result<std::string> writeTemporary(int folder, const std::string& base, std::span<const std::uint8_t> bytes,
                                   Durability durability) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string tmp = temporaryName(base);
        UniqueFd fd(retry([&] { return ::openat(folder, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); }));
        if (!fd) {
            if (errno == EEXIST) continue;
            return fail("cannot create a temporary for ", base, ": ", why());
        }
        bool ok = writeAll(fd.get(), bytes) && (durability == Durability::Cached || ::fsync(fd.get()) == 0);
        std::string error = ok ? std::string() : why();
        if (::close(fd.release()) != 0 && ok) {
            ok = false;
            error = why();
        }
        if (!ok) {
            ::unlinkat(folder, tmp.c_str(), 0);
            return fail("cannot write ", base, ": ", error);
        }
        return tmp;
    }
    return fail("cannot create a temporary for ", base, ": every name tried was taken");
}

// Some file systems cannot flush a folder (EINVAL); their entries are as safe as they get.
bool syncFolder(int fd) { return ::fsync(fd) == 0 || errno == EINVAL; }

} // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = o.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
}

Result<std::string> readRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    UniqueFd fd(retry([&] { return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
    if (!fd) return fail(path.string(), ": ", errno == ELOOP ? std::string("a link, not a file") : why());
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) return fail(path.string(), ": ", why());
    if (!S_ISREG(st.st_mode)) return fail(path.string(), ": not a regular file");
    if (st.st_size < 0 || std::uint64_t(st.st_size) > maxBytes)
        return fail(path.string(), ": larger than ", std::to_string(maxBytes), " bytes");
    std::string text;
    text.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    // The file may grow while read: never read past the cap.
    while (done < text.size()) {
        ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return fail(path.string(), ": ", why());
        if (n == 0) break;
        done += std::size_t(n);
    }
    text.resize(done);
    return text;
}

Status replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Durability durability) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    UniqueFd folder(retry([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!folder) return fail(dir.string(), ": ", why());
    std::string base = path.filename().string();
    auto tmp = writeTemporary(folder.get(), base, bytes, durability);
    if (!tmp) return fail(path.string(), ": ", tmp.error());
    // rename replaces a link at the name itself; it never writes where the link points.
    if (::renameat(folder.get(), tmp->c_str(), folder.get(), base.c_str()) != 0) {
        std::string error = why();
        ::unlinkat(folder.get(), tmp->c_str(), 0);
        return fail("cannot replace ", path.string(), ": ", error);
    }
    if (durability == Durability::Synced && !syncFolder(folder.get()))
        return fail(path.string(), ": the folder was not flushed: ", why());
    return {};
}

Status replaceFile(const std::filesystem::path& path, std::string_view text, Durability durability) {
    return replaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), durability);
}

Result<UniqueFd> openFolderBelow(int base, const std::filesystem::path& relative) {
    UniqueFd at(retry([&] { return ::fcntl(base, F_DUPFD_CLOEXEC, 0); }));
    if (!at) return fail("cannot open the folder: ", why());
    std::filesystem::path walked;
    for (const auto& part : relative) {
        std::string name = part.string();
        if (name.empty() || name == "." || name == "..") return fail("refused folder part \"", name, "\"");
        walked /= part;
        bool made = ::mkdirat(at.get(), name.c_str(), 0777) == 0;
        if (!made && errno != EEXIST) return fail("cannot make ", walked.string(), ": ", why());
        if (made) ::fsync(at.get());   // the new folder's entry survives a crash with the file in it
        UniqueFd next(retry([&] { return ::openat(at.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); }));
        if (!next) {
            if (errno == ELOOP || errno == ENOTDIR)
                return fail(walked.string(), " is a link or not a folder: nothing is written through it");
            return fail("cannot open ", walked.string(), ": ", why());
        }
        at = std::move(next);
    }
    return at;
}

Result<bool> addNewFile(int folder, const std::string& name, std::span<const std::uint8_t> bytes) {
    auto tmp = writeTemporary(folder, name, bytes, Durability::Synced);
    if (!tmp) return fail(tmp.error());
    auto drop = [&] { ::unlinkat(folder, tmp->c_str(), 0); };
    // A hard link fails on a taken name, where a rename would replace it.
    if (::linkat(folder, tmp->c_str(), folder, name.c_str(), 0) == 0) {
        drop();
    } else if (errno == EEXIST) {
        drop();
        return false;
    } else {
        // Folders without hard links (FAT memory sticks): rename only onto a free name.
        struct stat st{};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            drop();
            return false;
        }
        if (::renameat(folder, tmp->c_str(), folder, name.c_str()) != 0) {
            std::string error = why();
            drop();
            return fail("cannot name ", name, ": ", error);
        }
    }
    if (!syncFolder(folder)) return fail(name, ": the folder was not flushed: ", why());
    return true;
}

} // namespace pw
