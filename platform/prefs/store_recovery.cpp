/*
 * Checks the store file before the game uses it and replaces a damaged one with a fresh store
 * holding the rows that can still be read. The order matters: a separate read-only connection
 * checks the file, the damaged file is renamed, a new store is opened at the old path, and the
 * rows are read from the renamed copy and flushed together. A file that merely cannot be read is
 * not moved. When no store can be opened, the caller gets one that lives in memory.
 */
#include "platform/prefs/store_recovery.h"

#include <algorithm>
#include <ctime>
#include <future>
#include <limits>
#include <system_error>

#include "platform/base/log.h"
#include "platform/prefs/sqlite_db.h"

namespace pw {
namespace {

std::string runCheck(const std::filesystem::path& file, const char* pragma);

bool isDamage(int rc) {
    // Extended codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff gives
    // 11, SQLITE_CORRUPT.
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

SqliteHandle openReadOnly(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before any check, since a failed open usually still yields a handle that must be
    // closed. Callers therefore see such a failure only when they prepare a statement.
    SqliteHandle db(raw);
    if (raw) {
        sqlite3_extended_result_codes(raw, 1);
        // The same guards as the game's own connection: no memory map, cell sizes checked.
        sqlite3_exec(raw, "PRAGMA mmap_size = 0; PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    }
    return db;
}

struct Probe {
    bool damaged = false;
    std::string problem;
};

Probe probe(const std::filesystem::path& file) {
    std::string result = quickCheck(file);
    if (result == "ok") return {};
    // "cannot open ..." is not damage: the file may be fine and only the folder unreadable.
    if (result.rfind("cannot open", 0) == 0) return {false, result};
    // Any other text is either a problem the check reported or SQLite's message for a damage code,
    // so the file gets moved aside.
    return {true, result};
}

std::filesystem::path damagedName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path base = file.parent_path() / (file.stem().string() + ".damaged-" + stamp);
    std::filesystem::path name = base.string() + file.extension().string();
    // Two copies within one second would share a stamp, so `prefs.damaged-STAMP.db` is followed by
    // `prefs.damaged-STAMP-2.db`, then `-3`.
    for (int n = 2; std::filesystem::exists(name); ++n) name = base.string() + "-" + std::to_string(n) + file.extension().string();
    return name;
}

/// Moves the file and its write-ahead log together, so the copy still reads as it was.
Status moveAside(const std::filesystem::path& file, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(file, to, ec);
    if (ec) return fail("cannot move ", file.string(), " aside: ", ec.message());
    // SQLite finds these side files by the database's full name plus the suffix, so they must take
    // the new name with its extension. Left behind, an old log would sit beside the fresh store.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path side = file.string() + suffix;
        if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, to.string() + suffix, ec);
    }
    return {};
}

/// One row as read from the damaged copy, if it is a row the store could have written.
bool readRow(sqlite3_stmt* st, std::string& key, PrefValue& value) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (!k) return false;
    key.assign(k, std::size_t(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_int(st, 1)) {
    case 0:
        if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) return false;
        value = int(sqlite3_column_int64(st, 2));
        return true;
    case 1:
        // SQLite stores a NaN as NULL, so a NULL in a float row is read back as NaN and not
        // counted as lost.
        value = sqlite3_column_type(st, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                           : float(sqlite3_column_double(st, 2));
        return true;
    case 2: {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        value = std::string(v ? v : "", std::size_t(sqlite3_column_bytes(st, 2)));
        return true;
    }
    default: return false;
    }
}

// Row numbers that turn out to be unused count as neither.
struct Salvage {
    std::size_t copied = 0, lost = 0;
};

/// Copies every readable row of `from` into `to`. A plain scan stops at the first damaged page;
/// then each row is looked up by its number, which reaches rows behind the damage too.
Salvage salvageRows(const std::filesystem::path& from, PrefStore& to) {
    Salvage out;
    SqliteHandle db = openReadOnly(from);
    if (!db) return out;
    sqlite3_stmt* raw = nullptr;
    std::int64_t last = 0;
    bool complete = false;
    std::string key;
    PrefValue value;
    // NOT INDEXED keeps the scan on the table itself, so a damaged index cannot hide rows. The
    // rowid order makes `last` a clean boundary between what was scanned and what was not.
    if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value, rowid FROM prefs NOT INDEXED ORDER BY rowid", -1, &raw,
                           nullptr) == SQLITE_OK) {
        SqliteStatementHandle scan(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            // Noted before decoding, so a row that cannot be decoded is counted once and not
            // looked up again below.
            last = sqlite3_column_int64(raw, 3);
            if (readRow(raw, key, value)) to.set(key, std::move(value)), ++out.copied;
            else ++out.lost;
        }
        complete = rc == SQLITE_DONE;
    }
    if (complete) return out;

    // The upper bound is a guess, as max(rowid) may itself fail on a damaged page. With `last` at
    // 500 and a maximum of 12000 the lookups run to 20500; with a maximum of 30000 they run to
    // 30000.
    std::int64_t highest = last;
    raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT max(rowid) FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
        SqliteStatementHandle max(raw);
        if (sqlite3_step(raw) == SQLITE_ROW) highest = std::max(highest, std::int64_t(sqlite3_column_int64(raw, 0)));
    }
    // Rows are numbered in the order keys were first written; a game store has some 12,000.
    highest = std::max<std::int64_t>(highest, last + 20000);
    raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs WHERE rowid = ?1", -1, &raw, nullptr) !=
        SQLITE_OK)
        return out;
    SqliteStatementHandle lookup(raw);
    for (std::int64_t id = last + 1; id <= highest; ++id) {
        sqlite3_bind_int64(raw, 1, id);
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            if (readRow(raw, key, value)) to.set(key, std::move(value)), ++out.copied;
            else ++out.lost;
        } else if (rc != SQLITE_DONE) {
            // The page for this number could not be read, so it counts as lost whether or not a
            // row had it; the loop goes on to the next.
            ++out.lost;
        }
        // A statement must be reset before it can be bound again.
        sqlite3_reset(raw);
    }
    return out;
}

} // namespace

// The quick check skips comparing index entries with their rows, which makes it cheap enough to
// run before the store opens. Both stop at the first problem.
std::string quickCheck(const std::filesystem::path& file) { return runCheck(file, "PRAGMA quick_check(1)"); }
std::string integrityCheck(const std::filesystem::path& file) { return runCheck(file, "PRAGMA integrity_check(1)"); }

namespace {
std::string runCheck(const std::filesystem::path& file, const char* pragma) {
    SqliteHandle db = openReadOnly(file);
    if (!db) return "cannot open " + file.string();
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), pragma, -1, &raw, nullptr);
    SqliteStatementHandle st(raw);
    if (rc == SQLITE_OK) rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        return text ? text : "no result";
    }
    // Damage returns the bare message, while other errors, such as a locked file, get the "cannot
    // open" prefix. `probe` tells them apart by that prefix alone, so the two must change
    // together.
    if (isDamage(rc)) return sqlite3_errmsg(db.get());
    return std::string("cannot open ") + file.string() + ": " + sqlite3_errmsg(db.get());
}
} // namespace

OpenedStore openStoreForGame(const std::filesystem::path& file, PrefStoreOptions options) {
    OpenedStore out{PrefStore::unavailable("not opened yet")};
    std::error_code ec;
    // A missing file skips the check and is created by `PrefStore::open` below.
    bool exists = std::filesystem::is_regular_file(file, ec);
    Probe found = exists ? probe(file) : Probe{};
    if (found.damaged) {
        out.damagedCopy = damagedName(file);
        if (Status s = moveAside(file, out.damagedCopy); !s) {
            out.start = StoreStart::Unavailable;
            out.reason = found.problem + "; " + s.error();
            out.store = PrefStore::unavailable(out.reason);
            out.store.setHowOpened(out.start);
            return out;
        }
        logError("preference store " + file.string() + " is damaged (" + found.problem + "); kept as " +
                 out.damagedCopy.string());
    }
    auto opened = PrefStore::open(file, options);
    if (!opened) {
        out.start = StoreStart::Unavailable;
        out.reason = opened.error();
        logError(out.reason + "; nothing will be stored in this run");
        out.store = PrefStore::unavailable(out.reason);
        out.store.setHowOpened(out.start);
        return out;
    }
    out.store = std::move(*opened);
    // The structure was checked above; whether every index entry matches its row takes a read of
    // the whole file, so it runs beside the game and the store applies its result.
    out.store.watchCheck(std::async(std::launch::async, [file] { return integrityCheck(file); }));
    if (!found.damaged) return out;

    out.start = StoreStart::Recovered;
    out.reason = found.problem;
    // The rows are only pending in the new store until the flush below commits them all in one
    // transaction.
    Salvage saved = salvageRows(out.damagedCopy, out.store);
    out.rowsCopied = saved.copied;
    out.rowsLost = saved.lost;
    if (Status s = out.store.flush(); !s) {
        // The store is kept even so: the copied rows stay pending, so reads still find them in
        // this run and a later flush can try again.
        out.start = StoreStart::Unavailable;
        out.reason = s.error();
    }
    logError("preference store: " + std::to_string(saved.copied) + " rows copied from the damaged file");
    out.store.setHowOpened(out.start);
    return out;
}

} // namespace pw
