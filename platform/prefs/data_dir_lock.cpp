// SPDX-License-Identifier: MIT
#include "platform/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/base/parse_number.h"

namespace pw {

DataDirLock DataDirLock::acquire(const std::filesystem::path& dataDir) {
    DataDirLock lock;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::filesystem::path file = dataDir / kLockFileName;
    // Never through a link: a lock file is ours or nothing.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    bool writable = fd >= 0;
    // A folder that cannot be written (a read-only medium, another user's folder) still has the
    // lock file of its last game; a read-only descriptor takes the lock as well.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        lock.m_reason = file.string() + ": " + std::strerror(errno);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock.m_reason = file.string() + ": not a regular file";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        if (err == EWOULDBLOCK) {
            lock.m_state = State::Taken;
            char buf[32] = {};
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            std::string text(buf, n > 0 ? std::size_t(n) : 0);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            if (auto pid = parseInt(text)) lock.m_holder = *pid;
        } else {
            lock.m_reason = file.string() + ": " + std::strerror(err);
        }
        ::close(fd);
        return lock;
    }
    lock.m_fd = fd;
    lock.m_state = State::Held;
    if (writable) {
        // Who holds it, for the second game's message; the lock itself is what counts.
        std::string pid = std::to_string(long(::getpid())) + "\n";
        if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return lock;
}

DataDirLock::DataDirLock(DataDirLock&& o) noexcept
    : m_fd(std::exchange(o.m_fd, -1)), m_state(o.m_state), m_holder(o.m_holder), m_reason(std::move(o.m_reason)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& o) noexcept {
    if (this != &o) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = std::exchange(o.m_fd, -1);
        m_state = o.m_state;
        m_holder = o.m_holder;
        m_reason = std::move(o.m_reason);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (m_fd >= 0) ::close(m_fd);   // closing the last descriptor releases the flock
}

} // namespace pw
