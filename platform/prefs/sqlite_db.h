// SPDX-License-Identifier: MIT
#pragma once
// Thin RAII layer over the SQLite C API: one owner per handle, errors as values.
// Only the preference store uses it; nothing here knows about preferences.

#include "platform/base/c_deleter.h"
#include "platform/base/result.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace pw {

// close_v2 tolerates statements that are still alive, so member order can't leak a handle.
using SqliteHandle = CHandle<sqlite3, sqlite3_close_v2>;
using SqliteStatementHandle = CHandle<sqlite3_stmt, sqlite3_finalize>;

/// A prepared statement, reused: each `run()` binds fresh parameters and resets when the scope ends.
class SqliteStatement {
public:
    SqliteStatement() = default;
    explicit SqliteStatement(SqliteStatementHandle h) : m_stmt(std::move(h)) {}

    /// Resets the statement on destruction, so a half-read result never holds a read lock.
    class Run {
    public:
        explicit Run(sqlite3_stmt* s) : m_s(s) {}
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run() {
            sqlite3_reset(m_s);
            sqlite3_clear_bindings(m_s);
        }

        /// Parameters are 1-based, as in SQLite. Text is copied by SQLite (may contain NUL bytes).
        Run& bind(int i, std::string_view text) {
            sqlite3_bind_text64(m_s, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            return *this;
        }
        Run& bind(int i, std::int64_t v) {
            sqlite3_bind_int64(m_s, i, v);
            return *this;
        }
        Run& bind(int i, double v) {
            sqlite3_bind_double(m_s, i, v);
            return *this;
        }

        /// SQLITE_ROW, SQLITE_DONE or an error code.
        int step() { return sqlite3_step(m_s); }

        std::int64_t columnInt(int i) const { return sqlite3_column_int64(m_s, i); }
        double columnDouble(int i) const { return sqlite3_column_double(m_s, i); }
        std::string columnText(int i) const;
        int columnType(int i) const { return sqlite3_column_type(m_s, i); }
        sqlite3_stmt* raw() const { return m_s; }

    private:
        sqlite3_stmt* m_s;
    };

    Run run() { return Run(m_stmt.get()); }
    bool valid() const { return m_stmt != nullptr; }

private:
    SqliteStatementHandle m_stmt;
};

/// One connection to a database file.
class SqliteDb {
public:
    enum class Mode {
        ReadWrite,   // created when absent
        ReadOnly,    // never written, never created
        Snapshot,    // read-only and taken as unchanging: no locks, no write-ahead log (a file
                     // on a medium that cannot hold the log's index, or one another process holds)
    };
    /// Opens the file; does not read it yet. Every connection runs defensively: no triggers, no
    /// views, no functions called from a file's schema, so a file planted in the data folder can
    /// only ever be data.
    static Result<SqliteDb> open(const std::filesystem::path& file, Mode mode = Mode::ReadWrite);

    /// Runs SQL without parameters (schema, pragmas, BEGIN/COMMIT).
    Status exec(const char* sql);
    Result<SqliteStatement> prepare(std::string_view sql);
    /// Runs a statement that yields one integer (e.g. a pragma) and returns it.
    Result<std::int64_t> queryInt(std::string_view sql);

    /// The defensive settings of open(), for connections made elsewhere.
    static void harden(sqlite3* raw);
    /// True when the connection cannot write (opened read-only, or the file or medium is).
    bool readOnly() const;

    /// The connection's last error, for messages.
    std::string lastError() const;
    sqlite3* raw() const { return m_db.get(); }

private:
    SqliteHandle m_db;
};

} // namespace pw
