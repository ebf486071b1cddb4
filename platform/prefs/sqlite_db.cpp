// SPDX-License-Identifier: MIT
#include "platform/prefs/sqlite_db.h"

#include <cstdio>

namespace pw {

std::string SqliteStatement::Run::columnText(int i) const {
    // Ask for the text before its size: sqlite3_column_bytes is only valid after the conversion.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
    int n = sqlite3_column_bytes(m_s, i);
    // A NULL column comes back as an empty string, so a caller that must tell the two apart needs
    // columnType(). Building from pointer and length keeps embedded NUL bytes.
    return p ? std::string(p, std::size_t(n)) : std::string();
}

Result<SqliteDb> SqliteDb::open(const std::filesystem::path& file, Mode mode) {
    sqlite3* raw = nullptr;
    // SQLite takes no mutex of its own on such a connection, so two threads must never use one at
    // the same time.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    switch (mode) {
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Snapshot: {
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        // A URI path: '%', '?' and '#' would end or change it.
        std::string escaped;
        // A file called `a#1.db` becomes `a%231.db`, which SQLite decodes back to the real name;
        // '%' itself becomes `%25`.
        for (char c : name) {
            if (c == '%' || c == '?' || c == '#') {
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
                escaped += buf;
            } else escaped += c;
        }
        name = "file:" + escaped + "?immutable=1";
        break;
    }
    }
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    SqliteDb db;
    db.m_db.reset(raw); // the handle needs closing even when opening failed
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before `db` closes it on return.
        // Without a handle the text comes from the code alone.
        return fail(file.string(), ": ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    // From here on step() can return codes such as SQLITE_CORRUPT_INDEX; masking with 0xff gives
    // the primary code back.
    sqlite3_extended_result_codes(raw, 1);
    harden(raw);
    return db;
}

void SqliteDb::harden(sqlite3* raw) {
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

bool SqliteDb::readOnly() const { return m_db && sqlite3_db_readonly(m_db.get(), "main") == 1; }

Status SqliteDb::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string text = msg ? msg : lastError();
        sqlite3_free(msg);
        return fail(text);
    }
    return {};
}

Result<SqliteStatement> SqliteDb::prepare(std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed, so `sql` needs no terminating NUL. Only the first statement is
    // compiled, and text holding none succeeds with a null handle, which valid() reports.
    if (sqlite3_prepare_v3(m_db.get(), sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr) !=
        SQLITE_OK) {
        return fail(lastError(), " in: ", sql);
    }
    return SqliteStatement(SqliteStatementHandle(raw));
}

Result<std::int64_t> SqliteDb::queryInt(std::string_view sql) {
    auto stmt = prepare(sql);
    if (!stmt) return Error{stmt.error()};
    auto run = stmt->run();
    // A statement that yields no row is a failure too, not a zero.
    if (run.step() != SQLITE_ROW) return fail(lastError(), " in: ", sql);
    return run.columnInt(0);
}

std::string SqliteDb::lastError() const {
    return m_db ? sqlite3_errmsg(m_db.get()) : "no database";
}

} // namespace pw
