// SPDX-License-Identifier: MIT
#pragma once
// Another process holding the store's write lock (as `pomwick prefs set` can) until released:
// every write of the game fails meanwhile.

#include <sqlite3.h>

#include <filesystem>

namespace pwtest {

class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    void release() {
        if (m_db) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    bool held() const { return m_held; }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

} // namespace pwtest
