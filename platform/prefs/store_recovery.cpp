// SPDX-License-Identifier: MIT
#include "platform/prefs/store_recovery.h"

#include <algorithm>
#include <ctime>
#include <future>
#include <limits>
#include <map>
#include <system_error>

#include "platform/base/log.h"
#include "platform/prefs/sqlite_db.h"
#include "platform/prefs/store_files.h"
#include "platform/prefs/store_schema.h"

namespace pw {
namespace {

namespace schema = store_schema;
namespace files = store_files;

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
    SqliteHandle db(raw);
    if (raw) {
        sqlite3_extended_result_codes(raw, 1);
        SqliteDb::harden(raw);
        sqlite3_busy_timeout(raw, 300);
        // The same guards as the game's own connection: no memory map, cell sizes checked.
        sqlite3_exec(raw, "PRAGMA mmap_size = 0; PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    }
    return db;
}

std::int64_t pragmaInt(sqlite3* db, const char* sql, bool& ok) {
    sqlite3_stmt* raw = nullptr;
    ok = false;
    std::int64_t v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) == SQLITE_OK && sqlite3_step(raw) == SQLITE_ROW) {
        v = sqlite3_column_int64(raw, 0);
        ok = true;
    }
    sqlite3_finalize(raw);
    return v;
}

struct Probe {
    bool damaged = false;
    std::string problem;
};

Probe probe(const std::filesystem::path& file) {
    std::string result = quickCheck(file);
    // "cannot open ..." is not damage: the file may be fine and only the folder unreadable.
    if (result.rfind("cannot open", 0) == 0) return {false, result};
    if (result != "ok") return {true, result};
    // A file marked as ours whose schema is not the game's own (a trigger, a view, another table
    // or index) is refused as damaged: its rows are data, everything else is thrown away.
    SqliteHandle db = openReadOnly(file);
    bool ok = false;
    std::int64_t appId = db ? pragmaInt(db.get(), "PRAGMA application_id", ok) : 0;
    if (!ok || appId != schema::kApplicationId) return {};
    std::string why;
    if (schema::readLayout(db.get(), why) == schema::Layout::Foreign) return {true, why};
    return {};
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

/// Moves the file and its write-ahead log together, so the copy still reads as it was. Each
/// part already moved by an earlier, killed try is left where it is.
Status moveAside(const std::filesystem::path& file, const std::filesystem::path& to) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path from = file.string() + suffix, dest = to.string() + suffix;
        if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
        if (std::filesystem::exists(std::filesystem::symlink_status(dest, ec))) {
            if (*suffix == '\0') return fail("cannot move ", file.string(), " aside: ", dest.string(), " exists");
            continue;
        }
        std::filesystem::rename(from, dest, ec);
        if (ec) return fail("cannot move ", from.string(), " aside: ", ec.message());
    }
    return files::syncFolder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

/// A value of a row as read from the damaged copy, if it is one the store could have written.
std::optional<PrefValue> valueFrom(std::int64_t type, const store_schema::StoredValue& v) {
    using K = store_schema::StoredValue;
    switch (type) {
    case 0:
        if (v.kind != K::Integer) return std::nullopt;
        return PrefValue(int(v.integer));
    case 1:
        if (v.kind == K::Null) return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (v.kind == K::Real) return PrefValue(float(v.real));
        if (v.kind == K::Integer) return PrefValue(float(v.integer));
        return std::nullopt;
    case 2:
        if (v.kind == K::Text) return PrefValue(std::string(v.text));
        return std::nullopt;
    default: return std::nullopt;
    }
}

struct Salvage {
    std::size_t copied = 0, lost = 0, damaged = 0, keysMended = 0;
    bool readThrough = false;   // the table was read from its first row to its last without a fault
    /// Nothing of hers is missing or altered (a key taken back by its checksum is as written).
    bool whole() const { return readThrough && lost == 0 && damaged == 0; }
};

// The second line of the notice file when the rebuild lost nothing.
constexpr std::string_view kWholeLine = "whole\n";

/// Row number -> key as the key index holds it, as far as the index can be read.
std::map<std::int64_t, std::string> indexKeys(sqlite3* db) {
    std::map<std::int64_t, std::string> out;
    sqlite3_stmt* raw = nullptr;
    std::string sql = std::string("SELECT key, rowid FROM prefs INDEXED BY ") + schema::kKeyIndex;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return out;
    SqliteStatementHandle st(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        if (k) out.emplace(sqlite3_column_int64(raw, 1), std::string(k, std::size_t(sqlite3_column_bytes(raw, 0))));
    }
    return out;
}

/// Copies every readable row of `from` into `to`: only the data, under the game's own schema.
/// A plain scan stops at the first damaged page; then each row is looked up by its number,
/// which reaches rows behind the damage too. A row failing its checksum is copied as it reads
/// (it is what is left of it) and counted as damaged, unless the key index holds the key the
/// checksum was made with: then it goes under that key.
Salvage salvageRows(const std::filesystem::path& from, PrefStore& to) {
    Salvage out;
    SqliteHandle db = openReadOnly(from);
    if (!db) return out;
    // Only from a table named prefs: anything else of that name is not the game's.
    {
        sqlite3_stmt* raw = nullptr;
        bool table = false;
        if (sqlite3_prepare_v2(db.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &raw,
                               nullptr) == SQLITE_OK)
            table = sqlite3_step(raw) == SQLITE_ROW;
        sqlite3_finalize(raw);
        if (!table) return out;
    }
    bool sums = false;
    {
        sqlite3_stmt* raw = nullptr;
        sums = sqlite3_prepare_v2(db.get(), "SELECT sum FROM prefs LIMIT 0", -1, &raw, nullptr) == SQLITE_OK;
        sqlite3_finalize(raw);
    }
    std::map<std::int64_t, std::string> fromIndex = sums ? indexKeys(db.get()) : std::map<std::int64_t, std::string>{};
    std::string key;
    auto take = [&](sqlite3_stmt* st, std::int64_t rowid) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) {
            ++out.lost;
            return;
        }
        key.assign(k, std::size_t(sqlite3_column_bytes(st, 0)));
        std::int64_t type = sqlite3_column_int64(st, 1);
        schema::StoredValue stored = schema::storedColumn(st, 2);
        if (sums && sqlite3_column_type(st, 3) == SQLITE_INTEGER) {
            std::int64_t sum = sqlite3_column_int64(st, 3);
            // The checksum names the key and type the row was written with: a garbled key is
            // taken from the index, a garbled type code from the three there are.
            bool found = false;
            auto it = fromIndex.find(rowid);
            std::string keys[2] = {key, it != fromIndex.end() ? it->second : key};
            for (const std::string& candidate : keys) {
                for (std::int64_t t : {type, std::int64_t(0), std::int64_t(1), std::int64_t(2)}) {
                    if (!found && schema::recordSum(candidate, t, stored) == sum) {
                        if (candidate != key || t != type) ++out.keysMended;
                        key = candidate;
                        type = t;
                        found = true;
                    }
                }
            }
            if (!found) ++out.damaged;
        }
        std::optional<PrefValue> v = valueFrom(type, stored);
        if (!v) {
            ++out.lost;
            return;
        }
        to.set(key, std::move(*v));
        ++out.copied;
    };

    sqlite3_stmt* raw = nullptr;
    std::int64_t last = 0;
    bool complete = false;
    std::string cols = sums ? "key, type, value, sum" : "key, type, value, NULL";
    std::string scanSql = "SELECT " + cols + ", rowid FROM prefs NOT INDEXED ORDER BY rowid";
    if (sqlite3_prepare_v2(db.get(), scanSql.c_str(), -1, &raw, nullptr) == SQLITE_OK) {
        SqliteStatementHandle scan(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            last = sqlite3_column_int64(raw, 4);
            take(raw, last);
        }
        complete = rc == SQLITE_DONE;
    }
    out.readThrough = complete;
    if (complete) return out;

    std::int64_t highest = last;
    raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT max(rowid) FROM prefs", -1, &raw, nullptr) == SQLITE_OK) {
        SqliteStatementHandle max(raw);
        if (sqlite3_step(raw) == SQLITE_ROW) highest = std::max(highest, std::int64_t(sqlite3_column_int64(raw, 0)));
    }
    // Rows are numbered in the order keys were first written; a game store has some 12,000.
    highest = std::max<std::int64_t>(highest, last + 20000);
    raw = nullptr;
    std::string lookupSql = "SELECT " + cols + " FROM prefs WHERE rowid = ?1";
    if (sqlite3_prepare_v2(db.get(), lookupSql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return out;
    SqliteStatementHandle lookup(raw);
    for (std::int64_t id = last + 1; id <= highest; ++id) {
        sqlite3_bind_int64(raw, 1, id);
        int rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) take(raw, id);
        else if (rc != SQLITE_DONE) ++out.lost;
        sqlite3_reset(raw);
    }
    return out;
}

/// Removes the store file and its companions of a name (a rebuild cut short leaves them).
void removeStoreFiles(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file.string() + suffix, ec);
}

/// Builds the fresh store beside the old one from the rows of `damaged`, and gives it the store's
/// name only once it is complete and on disk. A kill at any point leaves either the old state
/// (the rebuild is begun again at the next start) or the finished store.
Status rebuild(const std::filesystem::path& file, const std::filesystem::path& damaged, PrefStoreOptions options,
               OpenedStore& out) {
    const std::filesystem::path fresh = files::rebuilt(file);
    removeStoreFiles(fresh);
    Salvage saved;
    {
        auto store = PrefStore::open(fresh, options);
        if (!store) return fail(store.error());
        saved = salvageRows(damaged, *store);
        if (Status s = store->flush(); !s) return s;
    }   // closed: the write-ahead log is folded into the file and removed
    std::error_code ec;
    if (std::filesystem::exists(fresh.string() + "-wal", ec)) return fail("the rebuilt store kept its log");
    std::filesystem::remove(fresh.string() + "-shm", ec);
    out.rowsCopied = saved.copied;
    out.rowsLost = saved.lost;
    out.rowsDamaged = saved.damaged;
    out.keysMended = saved.keysMended;
    logError("preference store: " + std::to_string(saved.copied) + " rows copied from the damaged file (" +
             std::to_string(saved.damaged) + " failing their checksum, " + std::to_string(saved.lost) +
             " unreadable, " + std::to_string(saved.keysMended) + " keys mended)");
    // The note comes first: once the store has its name, the player is sure to be told.
    std::string note = "recovered " + damaged.filename().string() + "\n";
    if (saved.whole()) note += kWholeLine;
    if (Status s = files::writeDurably(files::notice(file), note); !s) return s;
    if (Status s = files::syncFile(fresh); !s) return s;
    if (Status s = files::renameDurably(fresh, file); !s) return s;
    if (Status s = files::removeDurably(files::recovering(file)); !s) return s;
    return files::removeDurably(files::salvageDue(file));
}

/// When the store cannot be rebuilt (no room, a folder that cannot be written): what the damaged
/// file still holds, in memory, so her girls and scenes are there to see; nothing is kept.
void readDamagedInMemory(const std::filesystem::path& damaged, const std::string& why, OpenedStore& out) {
    out.store = PrefStore::unavailable(why);
    Salvage saved = salvageRows(damaged, out.store);
    out.rowsCopied = saved.copied;
    out.rowsLost = saved.lost;
    out.rowsDamaged = saved.damaged;
    out.start = saved.copied ? StoreStart::ReadOnly : StoreStart::Unavailable;
    out.reason = why;
    out.store.setHowOpened(out.start);
}

} // namespace

std::string quickCheck(const std::filesystem::path& file) { return runCheck(file, "PRAGMA quick_check(1)"); }

std::string integrityCheck(const std::filesystem::path& file) {
    std::string result = runCheck(file, "PRAGMA integrity_check(1)");
    if (result != "ok") return result;
    // Every row against its own checksum: damage inside a value that the structure cannot show.
    SqliteHandle db = openReadOnly(file);
    if (!db) return result;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, type, value, sum FROM prefs NOT INDEXED", -1, &raw, nullptr) != SQLITE_OK)
        return result;   // an older file without checksums
    SqliteStatementHandle st(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        std::string_view key(k ? k : "", std::size_t(sqlite3_column_bytes(raw, 0)));
        if (schema::recordSum(key, sqlite3_column_int64(raw, 1), schema::storedColumn(raw, 2)) !=
            sqlite3_column_int64(raw, 3))
            return "row \"" + std::string(key.substr(0, 64)) + "\" fails its checksum";
    }
    if (rc != SQLITE_DONE) return sqlite3_errmsg(db.get());
    return result;
}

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
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();

    // A rebuild that a kill cut short is finished first, from the damaged copy it names.
    std::filesystem::path damaged;
    std::string problem;
    if (auto note = files::readSmall(files::recovering(file))) {
        std::string name = note->substr(0, note->find('\n'));
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
            damaged = folder / name;
            problem = "an earlier rebuild was cut short";
        }
    }
    if (damaged.empty() && std::filesystem::is_regular_file(file, ec)) {
        Probe found = probe(file);
        // Damage found while the game ran, which the check here may not see (a row failing its
        // checksum, an index that could not be mended).
        if (!found.damaged) {
            if (auto due = files::readSmall(files::salvageDue(file))) found = {true, due->substr(0, due->find('\n'))};
        }
        if (found.damaged) {
            damaged = damagedName(file);
            problem = found.problem;
            // Noted before anything moves, so a kill from here on finishes the rebuild next time.
            if (Status s = files::writeDurably(files::recovering(file), damaged.filename().string() + "\n" + problem + "\n");
                !s) {
                // No room or no right to write here: show what the file still holds, keep nothing.
                logError("preference store " + file.string() + " is damaged (" + problem + ") and cannot be rebuilt: " +
                         s.error());
                readDamagedInMemory(file, problem + "; " + s.error(), out);
                return out;
            }
        }
    }
    if (!damaged.empty()) {
        // Until the fresh store has the name, the name belongs to the damaged file.
        bool swapped = std::filesystem::exists(damaged, ec) && std::filesystem::exists(file, ec);
        Status s = swapped ? Status{} : moveAside(file, damaged);
        if (s && swapped) {
            s = files::removeDurably(files::recovering(file));
            if (s) s = files::removeDurably(files::salvageDue(file));
        } else if (s) {
            logError("preference store " + file.string() + " is damaged (" + problem + "); kept as " + damaged.string());
            s = rebuild(file, damaged, options, out);
        }
        out.damagedCopy = damaged;
        if (!s) {
            logError("preference store: rebuilding from " + damaged.string() + ": " + s.error());
            readDamagedInMemory(std::filesystem::exists(damaged, ec) ? damaged : file, problem + "; " + s.error(), out);
            return out;
        }
    }

    auto opened = PrefStore::open(file, options);
    if (!opened) {
        // Her saved work may still be readable: show it, and say that nothing new can be kept.
        PrefStoreOptions readOnly = options;
        readOnly.readOnly = true;
        auto reading = std::filesystem::is_regular_file(file, ec) ? PrefStore::open(file, readOnly)
                                                                  : Result<PrefStore>(fail("no store"));
        out.reason = opened.error();
        if (reading) {
            out.start = StoreStart::ReadOnly;
            logError(out.reason + "; opened for reading only, nothing will be stored in this run");
            out.store = std::move(*reading);
            out.store.refuseWrites(out.reason);
        } else {
            out.start = StoreStart::Unavailable;
            logError(out.reason + "; nothing will be stored in this run");
            out.store = PrefStore::unavailable(out.reason);
        }
        out.store.setHowOpened(out.start);
        return out;
    }
    out.store = std::move(*opened);
    // The structure was checked above; whether every index entry matches its row, and every row
    // its checksum, takes a read of the whole file, so it runs beside the game and the store
    // applies its result.
    out.store.watchCheck(std::async(std::launch::async, [file] { return integrityCheck(file); }));
    // A rebuild the player has not been told about yet, from this start or an earlier one.
    if (auto note = files::readSmall(files::notice(file))) {
        out.start = StoreStart::Recovered;
        out.whole = note->find("\n" + std::string(kWholeLine)) != std::string::npos;
        out.store.setRecoveredWhole(out.whole);
        if (out.reason.empty()) out.reason = problem.empty() ? "an earlier rebuild" : problem;
    }
    out.store.setHowOpened(out.start);
    return out;
}

} // namespace pw
