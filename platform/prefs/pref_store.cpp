#include "platform/prefs/pref_store.h"

#include "platform/base/log.h"
#include "platform/prefs/sqlite_db.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

namespace pw {
namespace {

// Marks the file as ours ('Pomw'), so a foreign SQLite file is refused rather than written into.
constexpr std::int64_t kApplicationId = 0x506f6d77;
constexpr std::int64_t kSchemaVersion = 1;

// A rowid table (not WITHOUT ROWID): large values then live in overflow pages of their own row and
// updating one key touches only that row. `value` comes last so reading `type` never loads it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
    " value)";

// The value is only fetched when its type is the one asked for (?2 < 0: any type), so a
// mismatched read of a large value costs no more than a lookup.
constexpr std::string_view kSelect = "SELECT type, CASE WHEN ?2 < 0 OR type = ?2 THEN value END"
                                     " FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectType = "SELECT type FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectRow = "SELECT type, rowid FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsert = "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                                     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kKeys = "SELECT key FROM prefs ORDER BY key";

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
    sqlite3_busy_timeout(m_sql->db.raw(), m_options.busyTimeoutMs);
    // The first statement reads the file header: this is where a non-database file is refused.
    // Nothing is written before the file is known to be ours.
    auto appId = m_sql->db.queryInt("PRAGMA application_id");
    if (!appId) return fail(appId.error());
    auto version = m_sql->db.queryInt("PRAGMA user_version");
    if (!version) return fail(version.error());
    if (*appId != 0 && *appId != kApplicationId) return fail("not a preference store (foreign application id)");
    if (*version > kSchemaVersion) return fail("written by a newer version (schema ", std::to_string(*version), ")");
    if (*appId == 0) {
        auto tables = m_sql->db.queryInt("SELECT count(*) FROM sqlite_schema");
        if (!tables) return fail(tables.error());
        // An unmarked file is only taken when it is empty: never adopt someone else's database.
        if (*tables != 0) return fail("not a preference store (unmarked database with tables)");
    }
    // WAL keeps a flush to the rows it changes and lets `pomwick prefs` read while the game runs;
    // synchronous=FULL makes a returned flush survive a power cut too, not only a killed process.
    if (Status s = m_sql->db.exec("PRAGMA journal_mode = WAL"); !s) return s;
    if (Status s = m_sql->db.exec("PRAGMA synchronous = FULL"); !s) return s;
    // The file may be damaged (a cut power, a bad card): read it through read(), never a memory
    // map, where a damaged page can fault past the map's end, and let SQLite check every cell's
    // size against its page, so damage reads as an error and never as a wild pointer.
    if (Status s = m_sql->db.exec("PRAGMA mmap_size = 0"); !s) return s;
    if (Status s = m_sql->db.exec("PRAGMA cell_size_check = ON"); !s) return s;
    if (*appId == 0 || *version < kSchemaVersion) {
        std::string setup = std::string("BEGIN IMMEDIATE; ") + kSchema + "; PRAGMA application_id = " +
                            std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                            std::to_string(kSchemaVersion) + "; COMMIT;";
        if (Status s = m_sql->db.exec(setup.c_str()); !s) {
            (void)m_sql->db.exec("ROLLBACK");
            return s;
        }
    }

    const std::pair<SqliteStatement*, std::string_view> statements[] = {
        {&m_sql->select, kSelect}, {&m_sql->selectType, kSelectType}, {&m_sql->selectRow, kSelectRow},
        {&m_sql->upsert, kUpsert},
        {&m_sql->remove, kDelete}, {&m_sql->keys, kKeys}};
    for (auto [stmt, sql] : statements) {
        auto prepared = m_sql->db.prepare(sql);
        if (!prepared) return fail(prepared.error());
        *stmt = std::move(*prepared);
    }
    return {};
}

std::optional<PrefValue> PrefStore::read(std::string_view key, std::optional<PrefType> want) {
    auto matches = [&](const PrefValue& v) { return !want || prefTypeOf(v) == *want; };
    if (auto it = m_pending.find(key); it != m_pending.end()) {
        if (!it->second || !matches(*it->second)) return std::nullopt;
        return it->second;
    }
    if (auto it = m_known.find(key); it != m_known.end()) {
        const std::optional<Known>& known = it->second;
        if (!known || (want && known->type != *want)) return std::nullopt;
        if (known->value) return known->value;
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
    if (m_checkResult.find("index") == std::string::npos) return;
    endReading();
    if (Status s = m_sql->db.exec("REINDEX prefs"); !s) {
        logError("preference store " + m_file.string() + ": rebuilding the index: " + s.error());
        return;
    }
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
        if (!it->second || it->second->type != PrefType::String) return std::nullopt;
        if (it->second->value) return sizeOf(*it->second->value);
        if (it->second->size) return it->second->size;
    }
    beginReading();
    std::int64_t rowid = 0;
    {
        auto run = m_sql->selectRow.run();
        run.bind(1, key);
        int rc = run.step();
        if (rc == SQLITE_DONE) {
            remember(key, nullptr);
            return std::nullopt;
        }
        if (rc != SQLITE_ROW || PrefType(run.columnInt(0)) != PrefType::String) return std::nullopt;
        rowid = run.columnInt(1);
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
        logError("preference store " + m_file.string() + ": reading \"" + std::string(key) + "\": " + m_sql->db.lastError());
        return std::nullopt;
    }
    auto type = PrefType(run.columnInt(0));
    if (want && type != *want) {
        m_known.insert_or_assign(std::string(key), Known{type, std::nullopt});
        return std::nullopt;
    }
    PrefValue value;
    switch (type) {
    case PrefType::Int: value = int(run.columnInt(1)); break;
    // SQLite stores NaN as NULL.
    case PrefType::Float:
        value = run.columnType(1) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                 : float(run.columnDouble(1));
        break;
    case PrefType::String: value = run.columnText(1); break;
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
