// SPDX-License-Identifier: MIT
#include "platform/prefs/pref_store.h"

#include "platform/base/log.h"
#include "platform/prefs/sqlite_db.h"
#include "platform/prefs/store_files.h"
#include "platform/prefs/store_schema.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <limits>
#include <system_error>

namespace pw {
namespace {

namespace schema = store_schema;

// The value is only fetched when its type is the one asked for (?2 < 0: any type), so a
// mismatched read of a large value costs no more than a lookup.
constexpr std::string_view kSelect = "SELECT type, CASE WHEN ?2 < 0 OR type = ?2 THEN value END, sum"
                                     " FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectNoSums = "SELECT type, CASE WHEN ?2 < 0 OR type = ?2 THEN value END, NULL"
                                           " FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectType = "SELECT type FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectRow = "SELECT type, rowid FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsert = "INSERT INTO prefs(key, type, sum, value) VALUES(?1, ?2, ?4, ?3)"
                                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, sum = excluded.sum,"
                                     " value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kKeys = "SELECT key FROM prefs ORDER BY key";

// Copies an older file's rows into the current table with their checksums, keeping row numbers.
constexpr const char* kMigrate =
    "CREATE TABLE prefs_v2("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
    " sum INTEGER NOT NULL,"
    " value);"
    "INSERT INTO prefs_v2(rowid, key, type, sum, value)"
    " SELECT rowid, key, type, pw_sum(key, type, value), value FROM prefs;"
    "DROP TABLE prefs;"
    "ALTER TABLE prefs_v2 RENAME TO prefs;";

/// Column 1 of a row as a value of `type`.
PrefValue valueOf(sqlite3_stmt* st, PrefType type) {
    switch (type) {
    case PrefType::Int: return int(sqlite3_column_int64(st, 1));
    // SQLite stores NaN as NULL.
    case PrefType::Float:
        return sqlite3_column_type(st, 1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                         : float(sqlite3_column_double(st, 1));
    case PrefType::String: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        return std::string(p ? p : "", std::size_t(sqlite3_column_bytes(st, 1)));
    }
    }
    return 0;
}

/// The value as SQLite will store it, for its checksum (SQLite keeps NaN as NULL).
schema::StoredValue storedForm(const PrefValue& v) {
    schema::StoredValue out;
    if (const int* i = std::get_if<int>(&v)) {
        out.kind = schema::StoredValue::Integer;
        out.integer = *i;
    } else if (const float* f = std::get_if<float>(&v)) {
        if (!std::isnan(*f)) {
            out.kind = schema::StoredValue::Real;
            out.real = double(*f);
        }
    } else {
        out.kind = schema::StoredValue::Text;
        out.text = std::get<std::string>(v);
    }
    return out;
}

std::size_t valueSize(const PrefValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? s->size() : sizeof(int);
}

} // namespace

struct PrefStore::Sql {
    // Declared before the statements so it outlives them.
    SqliteDb db;
    SqliteStatement select;
    SqliteStatement selectType;
    SqliteStatement selectRow;
    SqliteStatement upsert;
    SqliteStatement remove;
    SqliteStatement keys;
};

PrefStore::PrefStore() : m_sql(std::make_unique<Sql>()) {}
PrefStore::PrefStore(PrefStore&&) noexcept = default;
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() = default;

Result<PrefStore> PrefStore::open(const std::filesystem::path& file, PrefStoreOptions options) {
    std::error_code ec;
    if (options.readOnly) {
        // Read in the usual way first (it sees the write-ahead log); else the pages as on disk.
        std::string first;
        for (auto mode : {SqliteDb::Mode::ReadOnly, SqliteDb::Mode::Snapshot}) {
            auto db = SqliteDb::open(file, mode);
            if (!db) {
                if (first.empty()) first = db.error();
                continue;
            }
            PrefStore store;
            store.m_file = file;
            store.m_options = options;
            store.m_sql->db = std::move(*db);
            Status s = store.init();
            if (s) {
                store.m_unavailable = "opened for reading only";
                return store;
            }
            if (first.empty()) first = s.error();
        }
        return fail("preference store ", file.string(), ": ", first);
    }
    // Until a rebuild cut short is finished (by the game's next start), the store's name may
    // belong to no file: opening it here would make an empty store there.
    if (std::filesystem::exists(store_files::recovering(file), ec))
        return fail("preference store ", file.string(), ": a rebuild of the store is unfinished (start the game to finish it)");
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) return fail("preference store ", file.string(), ": cannot create folder: ", ec.message());
    }
    auto db = SqliteDb::open(file);
    if (!db) return fail("preference store ", db.error());

    PrefStore store;
    store.m_file = file;
    store.m_options = options;
    store.m_sql->db = std::move(*db);
    if (Status s = store.init(); !s) return fail("preference store ", file.string(), ": ", s.error());
    return store;
}

PrefStore PrefStore::unavailable(std::string reason) {
    PrefStore store;
    store.m_file = ":memory:";
    store.m_unavailable = reason.empty() ? "no place to store" : std::move(reason);
    // An empty database in memory: the statements work and read nothing.
    if (auto db = SqliteDb::open(":memory:")) {
        store.m_sql->db = std::move(*db);
        if (Status s = store.init(); !s) logError("preference store in memory: " + s.error());
    }
    return store;
}

Status PrefStore::init() {
    sqlite3* raw = m_sql->db.raw();
    // A file another process holds locked is not waited for long at start.
    sqlite3_busy_timeout(raw, std::min(m_options.busyTimeoutMs, 300));
    // The first statement reads the file header: this is where a non-database file is refused.
    // Nothing is written before the file is known to be ours.
    auto appId = m_sql->db.queryInt("PRAGMA application_id");
    if (!appId) return fail(appId.error());
    auto version = m_sql->db.queryInt("PRAGMA user_version");
    if (!version) return fail(version.error());
    if (*appId != 0 && *appId != schema::kApplicationId) return fail("not a preference store (foreign application id)");
    if (*version > schema::kVersion) return fail("written by a newer version (schema ", std::to_string(*version), ")");
    std::string why;
    schema::Layout layout = schema::readLayout(raw, why);
    if (layout == schema::Layout::Foreign) return fail("not the game's own schema (", why, ")");
    // An unmarked file is only taken when it is empty: never adopt someone else's database.
    if (*appId == 0 && layout != schema::Layout::Empty) return fail("not a preference store (unmarked database with tables)");
    // The file may be damaged (a cut power, a bad card): read it through read(), never a memory
    // map, where a damaged page can fault past the map's end, and let SQLite check every cell's
    // size against its page, so damage reads as an error and never as a wild pointer.
    if (Status s = m_sql->db.exec("PRAGMA mmap_size = 0"); !s) return s;
    if (Status s = m_sql->db.exec("PRAGMA cell_size_check = ON"); !s) return s;
    if (m_options.readOnly) {
        if (layout == schema::Layout::Empty) return fail("no store in the file");
        m_hasSums = layout == schema::Layout::Version2;
    } else {
        // A connection SQLite could only open for reading (a read-only file or medium) is no
        // store to play on as if saves were kept.
        if (m_sql->db.readOnly()) return fail("the file cannot be written");
        // WAL keeps a flush to the rows it changes and lets `pomwick prefs` read while the game
        // runs; synchronous=FULL makes a returned flush survive a power cut too.
        if (Status s = m_sql->db.exec("PRAGMA journal_mode = WAL"); !s) return s;
        if (Status s = m_sql->db.exec("PRAGMA synchronous = FULL"); !s) return s;
        if (Status s = schema::registerSumFunction(raw); !s) return s;
        if (layout == schema::Layout::Empty) {
            std::string setup = std::string("BEGIN IMMEDIATE; ") + schema::kTable + "; PRAGMA application_id = " +
                                std::to_string(schema::kApplicationId) + "; PRAGMA user_version = " +
                                std::to_string(schema::kVersion) + "; COMMIT;";
            if (Status s = m_sql->db.exec(setup.c_str()); !s) {
                (void)m_sql->db.exec("ROLLBACK");
                return s;
            }
        } else if (layout == schema::Layout::Version1) {
            if (Status s = migrate(); !s) return s;
        }
    }
    sqlite3_busy_timeout(raw, m_options.busyTimeoutMs);

    const std::pair<SqliteStatement*, std::string_view> statements[] = {
        {&m_sql->select, m_hasSums ? kSelect : kSelectNoSums}, {&m_sql->selectType, kSelectType}, {&m_sql->selectRow, kSelectRow},
        {&m_sql->upsert, kUpsert},
        {&m_sql->remove, kDelete}, {&m_sql->keys, kKeys}};
    for (auto [stmt, sql] : statements) {
        if (m_options.readOnly && stmt == &m_sql->upsert) continue;   // names a column an older file lacks
        auto prepared = m_sql->db.prepare(sql);
        if (!prepared) return fail(prepared.error());
        *stmt = std::move(*prepared);
    }
    return {};
}

Status PrefStore::migrate() {
    // One transaction: a kill part-way leaves the older file as it was, to be migrated again.
    std::string sql = std::string("BEGIN IMMEDIATE; ") + kMigrate + " PRAGMA user_version = " +
                      std::to_string(schema::kVersion) + "; COMMIT;";
    if (Status s = m_sql->db.exec(sql.c_str()); !s) {
        (void)m_sql->db.exec("ROLLBACK");
        return fail("adding checksums to an older store: ", s.error());
    }
    return {};
}

void PrefStore::noteDamage(const std::string& what) {
    logError("preference store " + m_file.string() + ": " + what);
    if (m_salvageDue || !writable() || m_file == ":memory:") return;
    // Kept beside the store, so the next start rebuilds it even if the check there finds nothing.
    if (Status s = store_files::writeDurably(store_files::salvageDue(m_file), what + "\n"); !s) {
        logError("preference store: cannot note the damage for the next start: " + s.error());
        return;
    }
    m_salvageDue = true;
}

std::optional<PrefValue> PrefStore::valueWithDamagedType(std::string_view key, PrefType want) {
    // A rare path (a read of another type): its own statement, the shared one is still running.
    auto stmt = m_sql->db.prepare("SELECT type, value, sum FROM prefs WHERE key = ?1");
    if (!stmt) return std::nullopt;
    auto run = stmt->run();
    run.bind(1, key);
    if (run.step() != SQLITE_ROW || run.columnType(2) == SQLITE_NULL) return std::nullopt;
    schema::StoredValue value = schema::storedColumn(run.raw(), 1);
    std::int64_t sum = run.columnInt(2);
    if (schema::recordSum(key, run.columnInt(0), value) == sum ||
        schema::recordSum(key, std::int64_t(want), value) != sum)
        return std::nullopt;
    return valueOf(run.raw(), want);
}

bool PrefStore::repairKeys() {
    // A key garbled in its row but whole in the index: the row's checksum names the right one.
    // Rebuilding the index from the rows alone would hide that key from every lookup.
    std::map<std::int64_t, std::string> indexKeys;
    {
        auto stmt = m_sql->db.prepare("SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1");
        if (!stmt) return false;
        auto run = stmt->run();
        while (run.step() == SQLITE_ROW) indexKeys.emplace(run.columnInt(1), run.columnText(0));
    }
    std::vector<std::pair<std::int64_t, std::string>> fixes;
    std::size_t failing = 0;
    {
        auto stmt = m_sql->db.prepare("SELECT rowid, key, type, sum, value FROM prefs NOT INDEXED");
        if (!stmt) return false;
        auto run = stmt->run();
        int rc;
        while ((rc = run.step()) == SQLITE_ROW) {
            std::int64_t rowid = run.columnInt(0);
            std::string key = run.columnText(1);
            std::int64_t type = run.columnInt(2), sum = run.columnInt(3);
            schema::StoredValue value = schema::storedColumn(run.raw(), 4);
            if (schema::recordSum(key, type, value) == sum) continue;
            auto it = indexKeys.find(rowid);
            if (it != indexKeys.end() && schema::recordSum(it->second, type, value) == sum) fixes.emplace_back(rowid, it->second);
            else ++failing;
        }
        if (rc != SQLITE_DONE) ++failing;
    }
    if (Status s = m_sql->db.exec("REINDEX prefs"); !s) {
        logError("preference store " + m_file.string() + ": rebuilding the index: " + s.error());
        return false;
    }
    if (!fixes.empty()) {
        auto stmt = m_sql->db.prepare("UPDATE prefs SET key = ?1 WHERE rowid = ?2");
        if (!stmt || !m_sql->db.exec("BEGIN IMMEDIATE")) return false;
        for (auto& [rowid, key] : fixes) {
            auto run = stmt->run();
            run.bind(1, key).bind(2, rowid);
            if (run.step() != SQLITE_DONE) {
                (void)m_sql->db.exec("ROLLBACK");
                return false;
            }
        }
        if (!m_sql->db.exec("COMMIT")) {
            (void)m_sql->db.exec("ROLLBACK");
            return false;
        }
        logError("preference store " + m_file.string() + ": " + std::to_string(fixes.size()) +
                 " key(s) taken back from the index");
    }
    return failing == 0;
}

void PrefStore::forgetStartNotice() {
    if (m_file == ":memory:") return;
    if (Status s = store_files::removeDurably(store_files::notice(m_file)); !s) logError("preference store: " + s.error());
}

std::optional<PrefValue> PrefStore::read(std::string_view key, std::optional<PrefType> want) {
    auto matches = [&](const PrefValue& v) { return !want || prefTypeOf(v) == *want; };
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        if (!it->second || !matches(*it->second)) return std::nullopt;
        return it->second;
    }
    if (auto it = m_known.find(key); it != m_known.end()) {
        const std::optional<Known>& known = it->second;
        if (!known) return std::nullopt;
        // Another type is asked of the row again: its type code may be what was damaged.
        if (want && known->type != *want && !m_hasSums) return std::nullopt;
        if (known->value && (!want || known->type == *want)) return known->value;
    }
    return readStored(key, want);
}

void PrefStore::applyCheck(bool wait) {
    if (!m_check.valid()) return;
    if (!wait && m_check.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    m_checkResult = m_check.get();
    if (m_checkResult == "ok") return;
    logError("preference store " + m_file.string() + ": check found: " + m_checkResult);
    // Only the index can be rebuilt from what the file still holds; the rows are the data.
    // Anything else (a damaged page, a row failing its checksum) is rebuilt at the next start.
    // A check that could not read the file (held by another program) has found nothing.
    if (m_checkResult.rfind("cannot open", 0) == 0) return;
    bool indexOnly = m_checkResult.find("index") != std::string::npos &&
                     m_checkResult.find("malformed") == std::string::npos;
    if (!indexOnly || !writable() || !m_hasSums) {
        noteDamage("check found: " + m_checkResult);
        return;
    }
    endReading();
    if (!repairKeys()) noteDamage("check found: " + m_checkResult + "; the index could not be mended from the rows");
    m_known.clear();   // keys read as absent through the damaged index are read again
}

std::string PrefStore::finishCheck() {
    applyCheck(true);
    return m_checkResult;
}

std::optional<std::size_t> PrefStore::stringSize(std::string_view key) {
    auto sizeOf = [](const PrefValue& v) -> std::optional<std::size_t> {
        const auto* s = std::get_if<std::string>(&v);
        return s ? std::optional<std::size_t>(s->size()) : std::nullopt;
    };
    if (auto it = m_pending.find(key); it != m_pending.end())
        return it->second ? sizeOf(*it->second) : std::nullopt;
    if (auto it = m_known.find(key); it != m_known.end()) {
        if (!it->second) return std::nullopt;
        if (it->second->type == PrefType::String) {
            if (it->second->value) return sizeOf(*it->second->value);
            if (it->second->size) return it->second->size;
        } else if (!m_hasSums) {
            return std::nullopt;   // else asked of the row again: its type code may be damaged
        }
    }
    beginReading();
    std::int64_t rowid = 0;
    bool wrongType = false;
    {
        auto run = m_sql->selectRow.run();
        run.bind(1, key);
        int rc = run.step();
        if (rc == SQLITE_DONE) {
            remember(key, nullptr);
            return std::nullopt;
        }
        if (rc != SQLITE_ROW) return std::nullopt;
        wrongType = PrefType(run.columnInt(0)) != PrefType::String;
        rowid = run.columnInt(1);
    }
    if (wrongType) {
        // A saved slot whose type code alone is damaged must not read as free.
        auto v = m_hasSums ? read(key, PrefType::String) : std::nullopt;
        return v ? std::optional<std::size_t>(std::get<std::string>(*v).size()) : std::nullopt;
    }
    // Incremental BLOB I/O learns the length from the row's header, without the overflow pages.
    sqlite3_blob* blob = nullptr;
    if (sqlite3_blob_open(m_sql->db.raw(), "main", "prefs", "value", rowid, 0, &blob) != SQLITE_OK) {
        sqlite3_blob_close(blob);
        return std::nullopt;
    }
    std::size_t bytes = std::size_t(sqlite3_blob_bytes(blob));
    sqlite3_blob_close(blob);
    // Asked again at each opening of a screen that lists slots: remembered until written.
    m_known.insert_or_assign(std::string(key), Known{PrefType::String, std::nullopt, bytes});
    return bytes;
}

void PrefStore::beginReading() {
    applyCheck(false);
    // One read transaction for a run of reads instead of one lock round-trip per key; it ends at
    // the next flush, so reads between two flushes see one consistent state of the file.
    if (m_reading || !sqlite3_get_autocommit(m_sql->db.raw())) return;
    if (Status s = m_sql->db.exec("BEGIN"); !s) {
        logError("preference store " + m_file.string() + ": " + s.error());
        return;
    }
    m_reading = true;
}

void PrefStore::endReading() {
    if (!m_reading) return;
    m_reading = false;
    (void)m_sql->db.exec("COMMIT");
}

std::optional<PrefValue> PrefStore::readStored(std::string_view key, std::optional<PrefType> want) {
    beginReading();
    auto run = m_sql->select.run();
    run.bind(1, key).bind(2, std::int64_t(want ? int(*want) : -1));
    int rc = run.step();
    if (rc == SQLITE_DONE) {
        remember(key, nullptr);
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        // A damaged page or an I/O error: read as absent, but don't remember it as absent.
        std::string what = "reading \"" + std::string(key) + "\": " + m_sql->db.lastError();
        if ((rc & 0xff) == SQLITE_CORRUPT) noteDamage(what);
        else logError("preference store " + m_file.string() + ": " + what);
        return std::nullopt;
    }
    auto type = PrefType(run.columnInt(0));
    if (want && type != *want) {
        // Another type is a plain miss, unless the row's checksum says the type code itself is
        // what was damaged: a saved slot must not read as free because of one changed byte.
        auto asWanted = m_hasSums ? valueWithDamagedType(key, *want) : std::nullopt;
        if (!asWanted) {
            m_known.insert_or_assign(std::string(key), Known{type, std::nullopt});
            return std::nullopt;
        }
        m_damagedKeys.emplace_back(key);
        noteDamage("\"" + std::string(key) + "\" has a damaged type code");
        remember(key, &*asWanted);   // told once; read as the type it was written with from now on
        return asWanted;
    }
    PrefValue value = valueOf(run.raw(), type);
    if (m_hasSums && run.columnType(2) != SQLITE_NULL &&
        schema::recordSum(key, std::int64_t(type), schema::storedColumn(run.raw(), 1)) != run.columnInt(2)) {
        // Handed out as read: the game's own readers judge a record, and nothing is shown as free.
        if (std::find(m_damagedKeys.begin(), m_damagedKeys.end(), key) == m_damagedKeys.end()) {
            m_damagedKeys.emplace_back(key);
            noteDamage("\"" + std::string(key) + "\" fails its checksum");
        }
        remember(key, &value);   // told once
        return value;
    }
    remember(key, &value);
    return value;
}

void PrefStore::remember(std::string_view key, const PrefValue* value) {
    if (!value) {
        m_known.insert_or_assign(std::string(key), std::nullopt);
        return;
    }
    Known known{prefTypeOf(*value), std::nullopt};
    if (valueSize(*value) <= m_options.cacheValueLimit) known.value = *value;
    if (const auto* s = std::get_if<std::string>(value)) known.size = s->size();
    m_known.insert_or_assign(std::string(key), std::move(known));
}

int PrefStore::getInt(std::string_view key, int def) {
    auto v = read(key, PrefType::Int);
    return v ? std::get<int>(*v) : def;
}

float PrefStore::getFloat(std::string_view key, float def) {
    auto v = read(key, PrefType::Float);
    return v ? std::get<float>(*v) : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) {
    auto v = read(key, PrefType::String);
    return v ? std::get<std::string>(std::move(*v)) : std::string(def);
}

std::optional<PrefValue> PrefStore::get(std::string_view key) { return read(key, std::nullopt); }

bool PrefStore::has(std::string_view key) {
    if (auto it = m_pending.find(key); it != m_pending.end()) return it->second.has_value();
    if (auto it = m_known.find(key); it != m_known.end()) return it->second.has_value();
    beginReading();
    auto run = m_sql->selectType.run();
    int rc = run.bind(1, key).step();
    if (rc == SQLITE_ROW) {
        m_known.insert_or_assign(std::string(key), Known{PrefType(run.columnInt(0)), std::nullopt});
        return true;
    }
    if (rc == SQLITE_DONE) {
        remember(key, nullptr);
    } else {
        logError("preference store " + m_file.string() + ": reading \"" + std::string(key) + "\": " + m_sql->db.lastError());
    }
    return false;
}

void PrefStore::set(std::string_view key, PrefValue value) {
    m_pending.insert_or_assign(std::string(key), std::move(value));
}

void PrefStore::remove(std::string_view key) { m_pending.insert_or_assign(std::string(key), std::nullopt); }

Status PrefStore::flush() {
    applyCheck(false);
    endReading();
    if (m_pending.empty()) return {};
    if (!m_unavailable.empty()) return fail("preference store: nothing can be stored: ", m_unavailable);
    if (!m_sql->upsert.valid()) return fail("preference store: opened for reading only");
    auto failed = [&](std::string what) -> Status {
        std::string message = "preference store " + m_file.string() + ": flush: " + what;
        if (!sqlite3_get_autocommit(m_sql->db.raw())) (void)m_sql->db.exec("ROLLBACK");
        return fail(message);
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not half-way.
    if (Status s = m_sql->db.exec("BEGIN IMMEDIATE"); !s) return failed(s.error());
    for (const auto& [key, value] : m_pending) {
        auto run = value ? m_sql->upsert.run() : m_sql->remove.run();
        run.bind(1, key);
        if (value) {
            run.bind(2, std::int64_t(value->index()));
            run.bind(4, schema::recordSum(key, std::int64_t(value->index()), storedForm(*value)));
            std::visit([&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) run.bind(3, std::int64_t(v));
                else if constexpr (std::is_same_v<V, float>) run.bind(3, double(v));
                else run.bind(3, std::string_view(v));
            }, *value);
        }
        if (run.step() != SQLITE_DONE) return failed("writing \"" + key + "\": " + m_sql->db.lastError());
    }
    if (Status s = m_sql->db.exec("COMMIT"); !s) return failed(s.error());

    for (auto& [key, value] : m_pending) remember(key, value ? &*value : nullptr);
    m_pending.clear();
    return {};
}

Status PrefStore::writeNow(std::initializer_list<std::pair<std::string_view, PrefValue>> values) {
    // What each key had pending before, so a failure can put it back.
    std::vector<std::pair<std::string, std::optional<std::optional<PrefValue>>>> before;
    for (const auto& [key, value] : values) {
        auto it = m_pending.find(key);
        before.emplace_back(std::string(key), it == m_pending.end() ? std::nullopt
                                                                    : std::optional<std::optional<PrefValue>>(it->second));
        set(key, value);
    }
    Status s = flush();
    if (s) return s;
    for (auto& [key, pending] : before) {
        if (pending) m_pending.insert_or_assign(key, std::move(*pending));
        else m_pending.erase(key);
    }
    return s;
}

void PrefStore::revert(std::string_view key) {
    if (auto it = m_pending.find(key); it != m_pending.end()) m_pending.erase(it);
}

std::vector<std::string> PrefStore::keys() {
    std::vector<std::string> stored;
    beginReading();
    {
        auto run = m_sql->keys.run();
        int rc;
        while ((rc = run.step()) == SQLITE_ROW) stored.push_back(run.columnText(0));
        if (rc != SQLITE_DONE) logError("preference store " + m_file.string() + ": listing keys: " + m_sql->db.lastError());
    }
    // Merge the sorted stored keys with the sorted pending writes.
    std::vector<std::string> out;
    out.reserve(stored.size() + m_pending.size());
    auto p = m_pending.begin();
    for (auto& key : stored) {
        for (; p != m_pending.end() && p->first < key; ++p) {
            if (p->second) out.push_back(p->first);
        }
        if (p != m_pending.end() && p->first == key) {
            if (p->second) out.push_back(std::move(key));
            ++p;
        } else {
            out.push_back(std::move(key));
        }
    }
    for (; p != m_pending.end(); ++p) {
        if (p->second) out.push_back(p->first);
    }
    return out;
}

} // namespace pw
