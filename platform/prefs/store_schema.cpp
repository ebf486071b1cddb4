// SPDX-License-Identifier: MIT
#include "platform/prefs/store_schema.h"

#include <bit>
#include <cstring>

namespace pw::store_schema {
namespace {

// Eight bytes a step (a byte at a time made reading a full store's 240 MB of values several
// times slower): each step is a bijection of the state for a given word, so a change confined
// to one word always changes the sum, and any other change does but by chance 2^-64.
struct Mix {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    // The multiplier has to stay odd: only then can the multiplication modulo 2^64 be undone, as
    // the xor and the shifted xor can. Changing a constant or the shift gives every row another
    // sum, so sums already stored would no longer match.
    void word(std::uint64_t w) {
        h = (h ^ w) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; b += 8, n -= 8) {
            std::uint64_t w;
            // Copied out because `b` may sit at any alignment.
            std::memcpy(&w, b, 8);
            if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);   // one sum on every machine
            word(w);
        }
        // The tail always adds one word, zero when n is a multiple of 8. The bytes "abc" give
        // 0x636261. Zero padding makes "a" and "a\0" the same word, so callers mix in the length
        // first.
        std::uint64_t last = 0;
        for (std::size_t i = 0; i < n; ++i) last |= std::uint64_t(b[i]) << (8 * i);
        word(last);
    }
    void u64(std::uint64_t v) { word(v); }
};

// Takes the same path as C++ callers, storedValue then recordSum, so a sum made inside SQL equals
// one made from a fetched row.
void sqlSum(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string_view k(key ? key : "", std::size_t(sqlite3_value_bytes(argv[0])));
    sqlite3_result_int64(ctx, recordSum(k, sqlite3_value_int64(argv[1]), storedValue(argv[2])));
}

// SQLite writes a renamed table's name quoted; the text is otherwise the one created.
std::string unquoted(std::string sql) {
    const std::string quoted = "CREATE TABLE \"prefs\"(";
    // Only an exact match at the very start is replaced, which lets readLayout compare the whole
    // text with its constants.
    if (sql.rfind(quoted, 0) == 0) sql = "CREATE TABLE prefs(" + sql.substr(quoted.size());
    return sql;
}

} // namespace

// The text in the result is a view into SQLite's memory, not a copy; use it before the value is
// converted or released.
StoredValue storedValue(sqlite3_value* v) {
    StoredValue out;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out.kind = StoredValue::Integer; out.integer = sqlite3_value_int64(v); break;
    case SQLITE_FLOAT: out.kind = StoredValue::Real; out.real = sqlite3_value_double(v); break;
    case SQLITE_NULL: break;
    default: {
        out.kind = StoredValue::Text;
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        // The length is asked for after the text, since fetching the text may convert the value
        // and change its byte count.
        out.text = std::string_view(t ? t : "", std::size_t(sqlite3_value_bytes(v)));
    }
    }
    return out;
}

// Must map types exactly as storedValue does, or a row would get one sum in SQL and another here.
// The view lasts only until the statement is stepped, reset or finalized.
StoredValue storedColumn(sqlite3_stmt* st, int column) {
    StoredValue out;
    switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: out.kind = StoredValue::Integer; out.integer = sqlite3_column_int64(st, column); break;
    case SQLITE_FLOAT: out.kind = StoredValue::Real; out.real = sqlite3_column_double(st, column); break;
    case SQLITE_NULL: break;
    default: {
        out.kind = StoredValue::Text;
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        out.text = std::string_view(t ? t : "", std::size_t(sqlite3_column_bytes(st, column)));
    }
    }
    return out;
}

// The order of these steps is part of the stored format. Lengths go in ahead of bytes, so moving a
// character from key to value changes what is mixed, and the kind keeps the integer 1 apart from
// the real 1.0.
std::int64_t recordSum(std::string_view key, std::int64_t type, const StoredValue& value) {
    Mix f;
    f.u64(key.size());
    f.bytes(key.data(), key.size());
    f.u64(std::uint64_t(type));
    f.u64(std::uint64_t(value.kind));
    switch (value.kind) {
    case StoredValue::Null: break;
    case StoredValue::Integer: f.u64(std::uint64_t(value.integer)); break;
    case StoredValue::Real: {
        std::uint64_t bits;
        // The exact bits are summed, so no rounding or formatting can alter the result.
        std::memcpy(&bits, &value.real, sizeof bits);
        f.u64(bits);
        break;
    }
    case StoredValue::Text:
        f.u64(value.text.size());
        f.bytes(value.text.data(), value.text.size());
        break;
    }
    f.word(0);   // a last step, so the final word is mixed as well as the ones before it
    // SQLite integers are signed, so the same 64 bits are kept and a sum may be negative.
    return std::int64_t(f.h);
}

Status registerSumFunction(sqlite3* db) {
    // SQLITE_DIRECTONLY bars calls from triggers, views and other schema text, so a file's own
    // schema cannot run the function. Registration holds for this connection only.
    if (sqlite3_create_function_v2(db, "pw_sum", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                   sqlSum, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot register the row checksum: ", sqlite3_errmsg(db));
    return {};
}

// Accepts a file only when its whole schema is the known table plus its key index, or nothing at
// all. SQLite errors also end as Foreign, and `why` is written only in that case.
Layout readLayout(sqlite3* db, std::string& why) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &raw, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return Layout::Foreign;
    }
    bool table = false, index = false;
    Layout layout = Layout::Empty;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(raw, i));
            return std::string(p ? p : "");
        };
        std::string type = text(0), name = text(1), sql = text(3);
        // text() turns NULL into "", so this tells them apart: SQLite keeps NULL for the index it
        // makes itself for a PRIMARY KEY, while one made by CREATE INDEX has text.
        bool hasSql = sqlite3_column_type(raw, 3) != SQLITE_NULL;
        if (type == "table" && name == "prefs" && !table) {
            sql = unquoted(sql);
            // The comparison is character for character, so even a differing space makes the table
            // foreign.
            if (sql == kTable) layout = Layout::Version2;
            else if (sql == kTableVersion1) layout = Layout::Version1;
            else {
                why = "the table is not the game's own: " + sql.substr(0, 200);
                layout = Layout::Foreign;
                break;
            }
            table = true;
        } else if (type == "index" && name == kKeyIndex && text(2) == "prefs" && !hasSql && !index) {
            index = true;
        } else {
            why = "not the game's own schema: " + type + " " + name.substr(0, 100);
            layout = Layout::Foreign;
            break;
        }
    }
    // After a break `why` is already set and must not be overwritten. Otherwise anything but
    // SQLITE_DONE means that reading stopped on an error.
    if (layout != Layout::Foreign && rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        layout = Layout::Foreign;
    }
    sqlite3_finalize(raw);
    // Tested after the loop because entries may come in any order. Both present is one of ours,
    // both absent stays Empty.
    if (layout != Layout::Foreign && table != index) {
        why = table ? "the key index is missing" : "an index without its table";
        layout = Layout::Foreign;
    }
    return layout;
}

} // namespace pw::store_schema
