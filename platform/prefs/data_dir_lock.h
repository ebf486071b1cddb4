// SPDX-License-Identifier: MIT
#pragma once
// One game per data folder: a lock on a file in the folder, held while the game runs, so a second
// game (or `pomwick prefs set` while one plays) cannot write over what the first one shows.
// An advisory lock (flock): the system drops it when the process ends, killed or not.

#include <filesystem>
#include <string>

namespace pw {

/// File name of the lock inside the data folder.
inline constexpr const char* kLockFileName = "pomwick.lock";

class DataDirLock {
public:
    enum class State {
        Held,       // this process holds the folder
        Taken,      // another process holds it (the game is already open)
        NotLocked,  // no lock could be had (a folder that cannot be made or read): nothing to guard
    };

    /// Tries once, without waiting. Creates the folder when absent.
    static DataDirLock acquire(const std::filesystem::path& dataDir);

    DataDirLock(DataDirLock&& o) noexcept;
    DataDirLock& operator=(DataDirLock&& o) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    /// Releases the lock.
    ~DataDirLock();

    State state() const { return m_state; }
    /// The process id written by the holder (Taken), or 0 when unknown.
    long holder() const { return m_holder; }
    /// Why there is no lock (NotLocked).
    const std::string& reason() const { return m_reason; }

private:
    DataDirLock() = default;
    int m_fd = -1;
    State m_state = State::NotLocked;
    long m_holder = 0;
    std::string m_reason;
};

} // namespace pw
