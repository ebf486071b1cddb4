// SPDX-License-Identifier: MIT
#include "platform/prefs/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace pw::store_files {
namespace {

std::string why() { return std::strerror(errno); }

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A bare name such as `prefs.db` has an empty parent path, which open() would reject, so the
// current folder stands in.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

Status syncFile(const std::filesystem::path& file) {
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (f.fd < 0) return fail(file.string(), ": ", why());
    if (::fsync(f.fd) != 0) return fail(file.string(), ": sync: ", why());
    return {};
}

Status syncFolder(const std::filesystem::path& folder) {
    // Syncing a file does not cover its name: a create, rename or unlink is certain to survive a
    // power cut only once the folder holding it is synced.
    Fd f{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (f.fd < 0) return fail(folder.string(), ": ", why());
    if (::fsync(f.fd) != 0) return fail(folder.string(), ": sync: ", why());
    return {};
}

Status writeDurably(const std::filesystem::path& file, const std::string& text) {
    // Same folder, so the rename stays within one filesystem and replaces the file in one step.
    // The name is fixed, so two writers of one file must not run at once.
    std::filesystem::path tmp = file.string() + ".tmp";
    ::unlink(tmp.c_str());   // a leftover of a killed write, or something planted: never written through
    {
        Fd f{::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644)};
        if (f.fd < 0) return fail(tmp.string(), ": ", why());
        std::size_t done = 0;
        while (done < text.size()) {
            ssize_t n = ::write(f.fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            // Zero is treated as an error as well, or the loop could spin without progress.
            if (n <= 0) {
                std::string e = why();
                ::unlink(tmp.c_str());
                return fail(tmp.string(), ": ", e);
            }
            done += std::size_t(n);
        }
        // The contents must be on disk before the rename; otherwise a power cut could leave the
        // real name on an incomplete file.
        if (::fsync(f.fd) != 0) {
            std::string e = why();
            ::unlink(tmp.c_str());
            return fail(tmp.string(), ": sync: ", e);
        }
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string e = why();
        ::unlink(tmp.c_str());
        return fail(file.string(), ": ", e);
    }
    // A failure here is returned although the new file already has its name.
    return syncFolder(folderOf(file));
}

std::optional<std::string> readSmall(const std::filesystem::path& file, std::size_t limit) {
    // O_NONBLOCK keeps open() from waiting on a FIFO that has no writer; the fstat() below then
    // turns it away.
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (f.fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > limit) return std::nullopt;
    std::string out(std::size_t(st.st_size), '\0');
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    out.resize(done);
    return out;
}

Status removeDurably(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) {
        if (errno == ENOENT) return {};
        return fail(file.string(), ": ", why());
    }
    return syncFolder(folderOf(file));
}

Status renameDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replaces an existing `to`. Only the name is made durable: the contents must be synced first,
    // as rebuild() does with syncFile().
    if (::rename(from.c_str(), to.c_str()) != 0) return fail("cannot rename ", from.string(), ": ", why());
    return syncFolder(folderOf(to));
}

} // namespace pw::store_files
