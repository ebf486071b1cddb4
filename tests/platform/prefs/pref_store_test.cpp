// SPDX-License-Identifier: MIT
#include "platform/prefs/pref_store.h"

#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>

namespace pw {
namespace {

using test::ScratchDir;

// Moves the store out of the open result so tests can hold it directly. It uses EXPECT because the
// ASSERT macros need a function that returns void, and it asks for error() only when the open
// failed.
PrefStore openStore(const std::filesystem::path& file, PrefStoreOptions options = {}) {
    auto store = PrefStore::open(file, options);
    EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.error());
    return std::move(*store);
}

// Floats compare by bit pattern so NaN and -0 count as themselves.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    // Must come first: it guarantees that b holds a float too when a does, so the std::get below
    // cannot throw.
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        // Any NaN matches any other NaN; the payload bits are not compared.
        if (std::isnan(*fa)) return std::isnan(fb);
        // With == a stored -0.0f that came back as 0.0f would pass, though the bits are 0x80000000
        // and 0.
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

// Text for failure messages. Strings are cut to 40 bytes, so a mismatch in the 40 KiB thumbnail
// prints its size and a short start, not the whole value.
std::string describe(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
    const auto& s = std::get<std::string>(v);
    return "string of " + std::to_string(s.size()) + " bytes: " + s.substr(0, 40);
}

// The same n and seed give the same text on each run, so a test can build a value again instead of
// keeping it.
std::string base64Like(std::size_t n, unsigned seed) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(seed);
    std::string s(n, 'A');
    // The alphabet has 26 + 26 + 10 + 2 = 64 characters, so the remainder reaches each of them and
    // never the closing NUL.
    for (char& c : s) c = alphabet[rng() % 64];
    return s;
}

// Runs SQL on the file through a connection of its own, as another process would.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db); }
    ~RawDb() { sqlite3_close_v2(db); }
    // Returns the SQLite result code and drops any rows, so callers can compare it with SQLITE_OK.
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

struct NamedValue {
    std::string key;
    PrefValue value;
};

// Every kind of value the game stores, including the edge values of each type.
std::vector<NamedValue> typedValues() {
    // The string with a NUL inside needs its explicit length of 12 (6 + 1 + 5); built from the
    // literal alone it would end at "before" and test nothing special.
    return {
        {"Int.zero", 0},
        {"Int.negative", -1},
        {"Int.max", std::numeric_limits<int>::max()},
        {"Int.min", std::numeric_limits<int>::min()},
        {"Float.volume", 0.35f},
        {"Float.negativeZero", -0.0f},
        {"Float.denormal", std::numeric_limits<float>::denorm_min()},
        {"Float.max", std::numeric_limits<float>::max()},
        {"Float.infinity", -std::numeric_limits<float>::infinity()},
        {"Float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"String.empty", std::string()},
        {"String.age", std::string("00")},
        {"String.unicode", std::string("장면 제목 · タイトル · ชื่อ · Tiêu đề")},
        {"String.withNul", std::string("before\0after", 12)},
        {"String.sqlLike", std::string("'); DROP TABLE prefs; --")},
        {"String.thumbnail", base64Like(40 * 1024, 1)},
    };
}

TEST(PrefStoreTest, FreshStoreReadsDefaults) {
    ScratchDir dir;
    PrefStore store = openStore(dir / "prefs.sqlite");
    EXPECT_EQ(store.getInt("TovarinAds", 0), 0);
    EXPECT_EQ(store.getInt("CurrentData", 7), 7);
    EXPECT_EQ(store.getFloat("MusicVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.getString("Age", "00"), "00");
    EXPECT_EQ(store.getString("AvatarData0", "empty"), "empty");
    EXPECT_FALSE(store.has("Language"));
    EXPECT_FALSE(store.get("Language").has_value());
    // Checked after the reads above, so it also shows that asking for an absent key with a default
    // neither creates the key nor queues a write.
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.hasPendingWrites());
}

// Checks the same table of values at three stages: while pending, in the same store after the
// flush, and through a new store on the same file. A value that loses its type or bits at one
// stage is named with that stage.
TEST(PrefStoreTest, ValuesKeepTypeAndBitsPendingFlushedAndReopened) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    const auto values = typedValues();
    {
        PrefStore store = openStore(file);
        for (const auto& [key, value] : values) store.set(key, value);
        for (const auto& [key, value] : values) {
            auto got = store.get(key);
            ASSERT_TRUE(got) << key;
            EXPECT_TRUE(sameValue(*got, value)) << key << " pending: " << describe(*got);
        }
        ASSERT_TRUE(store.flush().ok());
        for (const auto& [key, value] : values) {
            EXPECT_TRUE(sameValue(*store.get(key), value)) << key << " after flush";
        }
    }
    PrefStore reopened = openStore(file);
    for (const auto& [key, value] : values) {
        auto got = reopened.get(key);
        ASSERT_TRUE(got) << key;
        EXPECT_TRUE(sameValue(*got, value)) << key << " reopened: " << describe(*got);
        EXPECT_TRUE(reopened.has(key)) << key;
    }
}

TEST(PrefStoreTest, TypedGettersAgreeWithGet) {
    ScratchDir dir;
    PrefStore store = openStore(dir / "prefs.sqlite");
    store.setInt("i", 42);
    store.setFloat("f", 0.5f);
    store.setString("s", "hello");
    ASSERT_TRUE(store.flush().ok());
    // A second store on the file has none of the first one's pending or remembered values, so the
    // typed getters must read what was flushed.
    PrefStore fresh = openStore(dir / "prefs.sqlite");
    EXPECT_EQ(fresh.getInt("i", 0), 42);
    EXPECT_EQ(fresh.getFloat("f", 0), 0.5f);
    EXPECT_EQ(fresh.getString("s", ""), "hello");
}

// A key of another type than asked reads as the default, whichever path the read takes:
// a pending write, the file, or what the store remembers from an earlier read.
TEST(PrefStoreTest, KeyOfAnotherTypeReadsAsDefault) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    const std::string bigText = base64Like(30 * 1024, 2);
    // The keys cover an int, a float, a short string that looks like a number, and a 30 KiB
    // string, so a getter that converted "7" to 7 would be caught.
    auto fill = [&](PrefStore& s) {
        s.setInt("anInt", 5);
        s.setFloat("aFloat", 2.5f);
        s.setString("aString", "7");
        s.setString("aBigString", bigText);
    };
    // Runs the same reads for each path. The defaults (-1, -1.0f and "def") differ from the stored
    // values, so a returned default cannot be mistaken for a converted value.
    auto checkMismatches = [&](PrefStore& s, const char* path) {
        SCOPED_TRACE(path);
        EXPECT_EQ(s.getFloat("anInt", -1.0f), -1.0f);
        EXPECT_EQ(s.getString("anInt", "def"), "def");
        EXPECT_EQ(s.getInt("aFloat", -1), -1);
        EXPECT_EQ(s.getString("aFloat", "def"), "def");
        EXPECT_EQ(s.getInt("aString", -1), -1);
        EXPECT_EQ(s.getFloat("aString", -1.0f), -1.0f);
        EXPECT_EQ(s.getInt("aBigString", -1), -1);
        // The right type still reads after a mismatched read was remembered.
        EXPECT_EQ(s.getInt("anInt", -1), 5);
        EXPECT_EQ(s.getString("aBigString", ""), bigText);
        EXPECT_TRUE(s.has("aBigString"));
    };
    {
        PrefStore store = openStore(file);
        fill(store);
        checkMismatches(store, "pending");
        ASSERT_TRUE(store.flush().ok());
        checkMismatches(store, "flushed");
    }
    PrefStore fromFile = openStore(file);
    checkMismatches(fromFile, "from file");
    // The second call on the same store meets whatever the first one left remembered, including
    // the results of reads with the wrong type.
    checkMismatches(fromFile, "remembered");
}

TEST(PrefStoreTest, SettingAnotherTypeReplacesTheType) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        PrefStore store = openStore(file);
        store.setInt("Language", 3);
        ASSERT_TRUE(store.flush().ok());
        // This read matters: without it the store might hold no remembered int, and the later
        // check for a stale 3 would prove less.
        EXPECT_EQ(store.getInt("Language", 0), 3); // remembered as an int now
        store.setString("Language", "ko");
        ASSERT_TRUE(store.flush().ok());
        // The key now holds a string, so the int getter must give the default 0 and not the
        // earlier 3.
        EXPECT_EQ(store.getInt("Language", 0), 0);
    }
    PrefStore reopened = openStore(file);
    EXPECT_EQ(reopened.getInt("Language", 0), 0);
    EXPECT_EQ(reopened.getString("Language", ""), "ko");
}

TEST(PrefStoreTest, WritesStayPendingUntilFlush) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefStore writer = openStore(file);
    writer.setInt("Kept", 1);
    writer.setInt("Doomed", 2);
    ASSERT_TRUE(writer.flush().ok());

    writer.setFloat("SoundVolume", 0.25f);
    writer.remove("Doomed");
    EXPECT_TRUE(writer.hasPendingWrites());
    EXPECT_EQ(writer.getFloat("SoundVolume", 1.0f), 0.25f); // reads see pending writes
    EXPECT_FALSE(writer.has("Doomed"));
    {
        // A separate store on the same file sees only what was flushed: SoundVolume is absent and
        // Doomed still reads 2, although the writer already reports both changes.
        PrefStore other = openStore(file);
        EXPECT_FALSE(other.has("SoundVolume"));
        EXPECT_EQ(other.getInt("Doomed", 0), 2);
    }
    ASSERT_TRUE(writer.flush().ok());
    EXPECT_FALSE(writer.hasPendingWrites());
    PrefStore other = openStore(file);
    EXPECT_EQ(other.getFloat("SoundVolume", 1.0f), 0.25f);
    EXPECT_FALSE(other.has("Doomed"));
    EXPECT_EQ(other.getInt("Kept", 0), 1);
}

TEST(PrefStoreTest, UnflushedWritesAreDroppedWithTheStore) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        PrefStore store = openStore(file);
        store.setInt("Flushed", 1);
        ASSERT_TRUE(store.flush().ok());
        store.setInt("NeverFlushed", 2);
        // Neither this removal nor the set above is flushed before the scope ends, so the reopened
        // store must still have Flushed and must not have NeverFlushed.
        store.remove("Flushed");
    }
    PrefStore reopened = openStore(file);
    EXPECT_EQ(reopened.getInt("Flushed", 0), 1);
    EXPECT_FALSE(reopened.has("NeverFlushed"));
}

TEST(PrefStoreTest, LastWriteToAKeyWins) {
    struct Case {
        const char* name;
        // Applied in order with no flush between them. For example, {1, nullopt, 4} sets 1,
        // removes the key and sets 4, so 4 is expected after the single flush.
        std::vector<std::optional<int>> writes; // nullopt: remove
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"set twice", {1, 2}, 2},
        {"set then remove", {1, std::nullopt}, std::nullopt},
        {"remove then set", {std::nullopt, 3}, 3},
        {"set remove set", {1, std::nullopt, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "prefs.sqlite";
        {
            PrefStore store = openStore(file);
            // With a row already in the file, "set then remove" must delete it. If the removal
            // only cancelled the pending set, the key would come back as 100.
            store.setInt("Key", 100); // a stored value the writes replace
            ASSERT_TRUE(store.flush().ok());
            for (const auto& w : c.writes) {
                if (w) store.setInt("Key", *w);
                else store.remove("Key");
            }
            ASSERT_TRUE(store.flush().ok());
        }
        PrefStore reopened = openStore(file);
        EXPECT_EQ(reopened.has("Key"), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(reopened.getInt("Key", -1), *c.expected);
        }
    }
}

TEST(PrefStoreTest, KeysMergePendingWritesInByteOrder) {
    ScratchDir dir;
    PrefStore store = openStore(dir / "prefs.sqlite");
    // Stored out of order on purpose, so the sorted result cannot come from insertion order.
    for (const char* k : {"e", "a", "c", "SceneData10", "SceneData2"}) store.setInt(k, 1);
    ASSERT_TRUE(store.flush().ok());
    store.setInt("b", 1);
    store.remove("c");
    store.setInt("f", 1);
    store.remove("zz"); // never stored
    store.setInt("a", 2); // pending and stored: listed once
    // Byte order puts "SceneData10" before "SceneData2" because '1' is less than '2', and capitals
    // before small letters. c is gone, b and f come from pending writes, and zz leaves no trace.
    const std::vector<std::string> expected = {"SceneData10", "SceneData2", "a", "b", "e", "f"};
    EXPECT_EQ(store.keys(), expected);
    ASSERT_TRUE(store.flush().ok());
    // The list read from the file alone must equal the one merged with pending writes before the
    // flush.
    EXPECT_EQ(openStore(dir / "prefs.sqlite").keys(), expected);
}

TEST(PrefStoreTest, OddKeysAreStoredVerbatim) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    // Includes the empty key and both "a" and "a\0b". The explicit length 3 keeps the NUL, so code
    // that cut keys at the first NUL would make those two collide.
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE prefs; --",
        "key with spaces",
        "%_*?",
        "SceneTitle12",
        "장면제목",
        "😀",
        "",
        std::string("a\0b", 3),
        "a",
        "\xff\xfe not utf-8",
    };
    {
        PrefStore store = openStore(file);
        // Each key stores its own index, so two keys that fell together would show up as a wrong
        // number when read back.
        for (std::size_t i = 0; i < keys.size(); ++i) store.setInt(keys[i], int(i));
        ASSERT_TRUE(store.flush().ok());
    }
    PrefStore reopened = openStore(file);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(reopened.getInt(keys[i], -1), int(i)) << "key #" << i;
    }
    std::vector<std::string> sorted = keys;
    // std::string compares its characters as unsigned bytes, so the empty key sorts first and the
    // one starting with 0xff last, which is the order keys() must give.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(reopened.keys(), sorted);
}

TEST(PrefStoreTest, LargeValuesRoundTripWithoutBeingKeptInMemory) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    const std::vector<std::string> texts = {base64Like(20 * 1024, 3), base64Like(1 << 20, 4),
                                            base64Like(8 << 20, 5)};
    {
        // The limit of 1024 bytes is below the smallest text (20 KiB), so all three values are
        // over it.
        PrefStore store = openStore(file, {.cacheValueLimit = 1024});
        for (std::size_t i = 0; i < texts.size(); ++i) store.setString("SceneImage" + std::to_string(i), texts[i]);
        ASSERT_TRUE(store.flush().ok());
        // After the flush these come back from the file: twice, to cover a reused statement.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(store.getString("SceneImage" + std::to_string(i), ""), texts[i]) << i << " pass " << pass;
            }
        }
    }
    // Opened with default options, so the large values are also read without the small limit.
    PrefStore reopened = openStore(file);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(reopened.getString("SceneImage" + std::to_string(i), ""), texts[i]) << i;
    }
}

// A setting saved into a store full of large slots must touch only its own row.
TEST(PrefStoreTest, FlushingOneSettingWritesOnlyAFewPages) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefStore store = openStore(file);
    // The loop index is the seed, so each slot has different content.
    for (int n = 0; n < 100; ++n) store.setString("SceneImage" + std::to_string(n), base64Like(40 * 1024, n));
    ASSERT_TRUE(store.flush().ok());
    {
        RawDb raw(file);
        // Moves the logged pages into the main file and cuts the log to zero bytes, so its size
        // after the next flush measures that flush alone.
        ASSERT_EQ(raw.exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    }
    ASSERT_EQ(std::filesystem::file_size(file.string() + "-wal"), 0u);
    store.setFloat("MusicVolume", 0.5f);
    // A log has a 32-byte header, and each 4096-byte page adds a 24-byte frame header. Five pages
    // make 20632 bytes, under the bound of 21504, while six make 24752 and fail.
    ASSERT_TRUE(store.flush().ok());
    // Four megabytes of slots; the flush may log a handful of 4 KiB pages.
    EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"), 5u * 4096u + 1024u);
}

TEST(PrefStoreTest, FailedFlushKeepsWritesPendingForTheNextTry) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    // With no busy timeout the flush fails at once instead of waiting for the lock, which the test
    // releases only later on this same thread.
    PrefStore store = openStore(file, {.busyTimeoutMs = 0});
    store.setInt("Before", 1);
    ASSERT_TRUE(store.flush().ok());

    RawDb other(file);
    // Takes the write lock at once, without waiting for a first write, so the flush below is sure
    // to find it held.
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK); // another process holds the write lock
    store.setInt("Age", 9);
    store.remove("Before");
    Status busy = store.flush();
    ASSERT_FALSE(busy.ok());
    // The message has to name the file, so that a caller who only shows the text still tells the
    // user which store failed.
    EXPECT_NE(busy.error().find(file.string()), std::string::npos) << busy.error();
    EXPECT_TRUE(store.hasPendingWrites());
    // Reads must still see the write that could not be flushed.
    EXPECT_EQ(store.getInt("Age", 0), 9);
    // Ends the other connection's transaction and frees the lock; the retry below then needs no
    // repeated set or remove.
    ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);

    ASSERT_TRUE(store.flush().ok());
    PrefStore reopened = openStore(file);
    // Both kinds of pending change, a set and a removal, have to survive the failed try.
    EXPECT_EQ(reopened.getInt("Age", 0), 9);
    EXPECT_FALSE(reopened.has("Before"));
}

TEST(PrefStoreTest, MovedStoreKeepsWorking) {
    ScratchDir dir;
    PrefStore a = openStore(dir / "a.sqlite");
    a.setInt("x", 1);
    // x is still unflushed here, so the move must carry pending writes along with the connection.
    PrefStore b = std::move(a);
    EXPECT_EQ(b.getInt("x", 0), 1);
    ASSERT_TRUE(b.flush().ok());
    PrefStore c = openStore(dir / "c.sqlite");
    // Move assignment onto a store that is already open: c gives up c.sqlite and goes on with
    // a.sqlite, as the file() check and the reopened store confirm.
    c = std::move(b);
    c.setInt("y", 2);
    ASSERT_TRUE(c.flush().ok());
    EXPECT_EQ(c.file(), dir / "a.sqlite");
    PrefStore reopened = openStore(dir / "a.sqlite");
    EXPECT_EQ(reopened.getInt("x", 0), 1);
    EXPECT_EQ(reopened.getInt("y", 0), 2);
}

TEST(PrefStoreTest, OpenCreatesMissingFolders) {
    ScratchDir dir;
    // Two levels are missing, so creating only the direct parent folder would not be enough.
    const auto file = dir / "deep" / "er" / "prefs.sqlite";
    PrefStore store = openStore(file);
    store.setInt("x", 1);
    ASSERT_TRUE(store.flush().ok());
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(PrefStoreTest, EmptyFileOpensAsFreshStore) {
    ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    // Leaves a file of zero bytes, which SQLite takes as an empty database, unlike the garbage
    // file refused in the next test.
    std::ofstream(file).close();
    PrefStore store = openStore(file);
    store.setInt("x", 1);
    EXPECT_TRUE(store.flush().ok());
}

// Files that must be refused and left exactly as they were: the caller decides what to do.
TEST(PrefStoreTest, UnusableFilesAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        // Puts the unusable file or folder at the given path, which does not exist yet when it is
        // called.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"garbage",
         [](const std::filesystem::path& f) {
             std::ofstream out(f, std::ios::binary);
             // Writes 400 times 15 bytes, 6000 in all, so the file is refused for its content and
             // not for being too short to hold a header.
             for (int i = 0; i < 400; ++i) out << "not a database ";
         }},
        {"damaged header",
         [](const std::filesystem::path& f) {
             {
                 PrefStore s = openStore(f);
                 s.setString("AvatarData0", base64Like(10000, 9));
                 ASSERT_TRUE(s.flush().ok());
             }
             RawDb raw(f);
             ASSERT_EQ(raw.exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
             // Leaving WAL mode after the checkpoint puts everything in the main file, so the
             // damage below hits a complete store with no log beside it.
             raw.exec("PRAGMA journal_mode = DELETE");
             std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
             io.seekp(0);
             // Overwrites only the first 15 bytes, changing the 3 of the format name to 9; the
             // rest of the file stays a valid store.
             io << "SQLite format 9"; // the magic string
         }},
        {"another program's database",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             // A sound SQLite file with a table the store did not make, so opening must look at
             // the contents and not just at whether SQLite can read it.
             ASSERT_EQ(raw.exec("CREATE TABLE contacts(name TEXT)"), SQLITE_OK);
         }},
        {"newer schema",
         [](const std::filesystem::path& f) {
             { PrefStore s = openStore(f); }
             RawDb raw(f);
             // The file is otherwise a store just made by open, so the version number alone must
             // cause the refusal.
             ASSERT_EQ(raw.exec("PRAGMA user_version = 99"), SQLITE_OK);
         }},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto file = dir / "prefs.sqlite";
        c.make(file);
        // Captures the whole file as bytes to compare before and after the open. A folder has no
        // bytes to read, so a fixed marker stands for it and shows only that it is still a folder.
        auto snapshot = [&] {
            if (std::filesystem::is_directory(file)) return std::string("<dir>");
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string before = snapshot();
        // Calls open directly because openStore would record a test failure when the open is
        // refused, which is the result wanted here.
        auto store = PrefStore::open(file);
        ASSERT_FALSE(store.ok());
        EXPECT_NE(store.error().find("prefs.sqlite"), std::string::npos) << store.error();
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
} // namespace pw
