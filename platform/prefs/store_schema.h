// SPDX-License-Identifier: MIT
#pragma once
// The store's file layout, shared by the store, the check and the salvage: the one table the
// game writes, the texts SQLite keeps for it, and each row's own checksum.
// Internal to platform/prefs.

#include <cstdint>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include "platform/base/result.h"

namespace pw::store_schema {

/// Marks the file as ours ('Pomw'), so a foreign SQLite file is refused rather than written into.
inline constexpr std::int64_t kApplicationId = 0x506f6d77;
/// 1: key, type, value. 2: each row also carries `sum`, a checksum over its key, type and value.
inline constexpr std::int64_t kVersion = 2;

/// Column order matters: `value` comes last so that reading a key, its type or its sum never
/// loads a large value's overflow pages.
inline constexpr const char* kTable = "CREATE TABLE prefs("
                                      " key TEXT PRIMARY KEY NOT NULL,"
                                      " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
                                      " sum INTEGER NOT NULL,"
                                      " value)";
inline constexpr const char* kTableVersion1 = "CREATE TABLE prefs("
                                              " key TEXT PRIMARY KEY NOT NULL,"
                                              " type INTEGER NOT NULL CHECK(type IN (0, 1, 2)),"
                                              " value)";
inline constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";

/// A stored value as SQLite hands it over.
struct StoredValue {
    enum Kind { Null, Integer, Real, Text } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

StoredValue storedValue(sqlite3_value* v);
StoredValue storedColumn(sqlite3_stmt* st, int column);

/// A 64-bit checksum over the key, the type code and the value as stored.
std::int64_t recordSum(std::string_view key, std::int64_t type, const StoredValue& value);

/// Registers pw_sum(key, type, value) on the connection, for copying rows inside SQL.
Status registerSumFunction(sqlite3* db);

/// What the file's schema is: `Empty` (a new file), one of ours, or anything else: extra tables,
/// indexes, triggers or views, another table text. `why` names the first foreign entry.
enum class Layout { Empty, Version1, Version2, Foreign };
Layout readLayout(sqlite3* db, std::string& why);

} // namespace pw::store_schema
