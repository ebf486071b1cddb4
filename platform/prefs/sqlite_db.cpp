/*
 * Turns failures to open, prepare or run SQL into values that carry SQLite's own message. A
 * connection comes first, statements are prepared from it, and a Run steps one and resets it on
 * leaving scope. Messages are read right after the failing call, because a later call on the same
 * connection may replace them.
 */
#include "platform/prefs/sqlite_db.h"

namespace pw {

std::string SqliteStatement::Run::columnText(int i) const {
    // Ask for the text before its size: sqlite3_column_bytes is only valid after the conversion.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_s, i));
    int n = sqlite3_column_bytes(m_s, i);
    return p ? std::string(p, std::size_t(n)) : std::string();
}

Result<SqliteDb> SqliteDb::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    SqliteDb db;
    db.m_db.reset(raw); // the handle needs closing even when opening failed
    if (rc != SQLITE_OK) {
        // Running out of memory can leave no handle at all; the message then has to come from the
        // code alone.
        return fail(file.string(), ": ", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    }
    sqlite3_extended_result_codes(raw, 1);
    return db;
}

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
    // A statement that yields no row (SQLITE_DONE) is an error here too. The message is built
    // before `run` leaves scope and resets the statement.
    if (run.step() != SQLITE_ROW) return fail(lastError(), " in: ", sql);
    return run.columnInt(0);
}

std::string SqliteDb::lastError() const {
    return m_db ? sqlite3_errmsg(m_db.get()) : "no database";
}

} // namespace pw
