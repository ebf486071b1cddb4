// SPDX-License-Identifier: MIT
// Opening the game's store on damaged, missing and impossible files: the game always gets a store,
// damage is kept aside untouched, and what can still be read is carried over.

#include "platform/prefs/store_recovery.h"

#include "platform/prefs/store_files.h"
#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

namespace pw {
namespace {

// Opens a store of 3001 rows with openStoreForGame after its bytes, schema, folder rights or locks
// have been changed, and checks the start state, the values and the files left behind. SetUp
// writes the store through PrefStore; the helpers then edit the raw file or go through plain
// SQLite, so a store opened earlier has to be gone before the file is rewritten. quickCheck and
// integrityCheck, asked before opening, prove which kind of damage a test has made. Work that
// needs a second process is forked and answers through exit codes or a pipe.
constexpr int kKeys = 3000;
// Numbers are not padded, so one key can be the start of another: KeyOf(123) begins KeyOf(1234). A
// search in raw bytes has to allow for that.
std::string KeyOf(int n) { return "AvatarData" + std::to_string(n); }
// For n = 27 this is 300 times 'b' and then "27". The number keeps values distinct although
// letters repeat every 26 keys, and the length spreads the rows over a few hundred pages, so that
// losing one page costs few of them.
std::string ValueOf(int n) { return std::string(300, char('a' + n % 26)) + std::to_string(n); }

class StoreRecovery : public ::testing::Test {
protected:
    // The local store is destroyed on return, before a test touches the file's bytes. Language is
    // one row more than the kKeys strings, which the row counts below allow for.
    void SetUp() override {
        auto store = PrefStore::open(file);
        ASSERT_TRUE(store) << store.error();
        for (int n = 0; n < kKeys; ++n) store->setString(KeyOf(n), ValueOf(n));
        store->setInt("Language", 5);
        ASSERT_TRUE(store->flush());
    }
    // A file that is missing or cannot be opened reads as an empty string, so comparisons with the
    // expected bytes fail instead of throwing.
    std::string ReadAll(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Creates the file or replaces its whole content. The temporary stream closes at the end of
    // the statement, so the bytes are handed over before the caller opens the store.
    void WriteAll(const std::filesystem::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// The first leaf page of `name` (a table or index), found through SQLite's page statistics.
    std::vector<int> LeafPages(const char* name) {
        std::vector<int> pages;
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // dbstat is there only when SQLite was built with it. Otherwise the prepare fails,
        // stepping the null statement gives no row, and the list comes back empty.
        std::string sql = std::string("SELECT pageno FROM dbstat WHERE name = '") + name + "' AND pagetype = 'leaf'";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        return pages;
    }
    /// A torn write over one leaf of the rows, as in the cases below.
    std::string DamageATablePage() {
        auto leaves = LeafPages("prefs");
        std::string bytes = ReadAll(file);
        // SQLite numbers pages from 1, so page 10 starts at byte 9 * 4096 = 36864. The file must
        // use pages of 4096 bytes for this to hit the start of a page.
        const std::size_t page = std::size_t(leaves[leaves.size() / 2] - 1) * 4096;
        // A leaf's header is 8 bytes, followed by two bytes for each cell's position. These 32
        // bytes cover 16 positions, more than the 13 rows of over 300 bytes that fit a page, and
        // each becomes 65535, far outside it.
        for (int i = 8; i < 40; ++i) bytes[page + std::size_t(i)] = char(0xff);
        WriteAll(file, bytes);
        return bytes;
    }
    // Goes past PrefStore, so a test can make files that the store itself would not write. It
    // creates the file when there is none.
    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        char* msg = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
        // The message is copied, and both it and the connection released, before the assertion,
        // because a failed ASSERT returns from the function at once.
        std::string why = msg ? msg : "";
        sqlite3_free(msg);
        sqlite3_close_v2(db);
        ASSERT_EQ(rc, SQLITE_OK) << why;
    }
    /// Every entry of the file's schema, as "type name".
    std::vector<std::string> Schema(const std::filesystem::path& f) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        sqlite3_open_v2(f.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // Sorting by name gives a fixed order to compare with: "table prefs" comes before "index
        // sqlite_autoindex_prefs_1".
        sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY name", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        return out;
    }
    /// Where in the file the row of KeyOf(n) keeps its key (the one followed by its value).
    /// (In a row the key is followed by the type, the checksum and the value; in the index by
    /// the row number.)
    std::size_t RowKeyOffset(const std::string& bytes, int n) {
        // Sixteen letters of the value are enough to tell a row from an index entry, where a row
        // number follows the key instead.
        const std::string key = KeyOf(n), value = ValueOf(n).substr(0, 16);
        for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
            std::size_t after = at + key.size();
            // Looking for AvatarData123 also stops at AvatarData1234, where the next byte is the
            // digit '4'. In the right row the next byte belongs to the type, a small number and
            // not a digit character.
            if (isdigit(static_cast<unsigned char>(bytes[after]))) continue;   // a longer key
            // The type and the checksum take the 9 bytes between key and value. For a 14-byte key
            // such as AvatarData1234 the value therefore starts 23 bytes after the returned
            // offset.
            if (bytes.compare(after + 9, value.size(), value) == 0) return at;
        }
        return std::string::npos;
    }
    // Counts only strings that read back exactly as SetUp wrote them. Language is not among them,
    // so a complete store gives kKeys.
    int CountKeys(PrefStore& store) {
        int same = 0;
        for (int n = 0; n < kKeys; ++n) same += store.getString(KeyOf(n), "") == ValueOf(n);
        return same;
    }
    // The extension test leaves out companion files: a name ending in ".sqlite-wal" has the
    // extension ".sqlite-wal", not ".sqlite".
    std::vector<std::filesystem::path> AllKept() {
        std::vector<std::filesystem::path> out;
        for (auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().filename().string().find(".damaged-") != std::string::npos && f.path().extension() == ".sqlite")
                out.push_back(f.path());
        return out;
    }

    // Directory order is unspecified, so the answer is definite only while at most one copy
    // exists. With none it is an empty path.
    std::filesystem::path Kept() {
        for (auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().filename().string().find(".damaged-") != std::string::npos && f.path().extension() == ".sqlite")
                return f.path();
        return {};
    }

    // Has to stay declared before file, whose initialiser uses it, since members are initialised
    // in the order of declaration.
    test::ScratchDir dir;
    std::filesystem::path file = dir.path() / "prefs.sqlite";
};

TEST_F(StoreRecovery, ASoundStoreOpensAsItIs) {
    OpenedStore opened = openStoreForGame(file);
    EXPECT_EQ(opened.start, StoreStart::Opened);
    EXPECT_EQ(opened.store.getString(KeyOf(7), ""), ValueOf(7));
    EXPECT_EQ(opened.store.finishCheck(), "ok");
    EXPECT_TRUE(Kept().empty());
}

TEST_F(StoreRecovery, ADamagedTablePageIsKeptAsideAndTheRestCopied) {
    auto leaves = LeafPages("prefs");
    // With more than 20 leaves of rows of nearly equal size, one lost leaf is less than a
    // twentieth of them, which leaves room for the limit of nine tenths below.
    ASSERT_GT(leaves.size(), 20u);
    std::string bytes = ReadAll(file);
    // A torn write over one leaf of the rows: its cells point outside the page.
    const std::size_t page = std::size_t(leaves[leaves.size() / 2] - 1) * 4096;
    for (int i = 8; i < 40; ++i) bytes[page + std::size_t(i)] = char(0xff);
    WriteAll(file, bytes);

    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Recovered) << opened.reason;
    EXPECT_EQ(ReadAll(opened.damagedCopy), bytes) << "kept untouched";
    EXPECT_EQ(Kept(), opened.damagedCopy);
    // At least 2701 rows have to come over. The upper limit, below 3001, demands that at least one
    // was lost, so the damage really hit rows.
    EXPECT_GT(opened.rowsCopied, std::size_t(kKeys * 9 / 10));
    EXPECT_LT(opened.rowsCopied, std::size_t(kKeys + 1));
    EXPECT_EQ(opened.store.getInt("Language", 0), 5);
    int same = 0;
    for (int n = 0; n < kKeys; ++n) same += opened.store.getString(KeyOf(n), "") == ValueOf(n);
    // The added 1 is the Language row, checked on its own above. Equality means that no copied
    // string came over altered.
    EXPECT_EQ(std::size_t(same + 1), opened.rowsCopied) << "every copied row as it was";
    EXPECT_EQ(quickCheck(file), "ok");
    EXPECT_EQ(opened.store.howOpened(), StoreStart::Recovered);
}

TEST_F(StoreRecovery, ADestroyedHeaderGivesAFreshStore) {
    std::string bytes = ReadAll(file);
    // SQLite's database header is the first 100 bytes. Without its signature the file is no longer
    // taken for a database, so no rows are expected back, only a store that works and an untouched
    // copy.
    for (int i = 0; i < 100; ++i) bytes[std::size_t(i)] = 0;
    WriteAll(file, bytes);
    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Recovered);
    EXPECT_EQ(ReadAll(opened.damagedCopy), bytes);
    opened.store.setInt("Language", 2);
    EXPECT_TRUE(opened.store.flush());
}

TEST_F(StoreRecovery, ADamagedIndexIsFoundAndRebuiltSoNoKeyReadsAsAbsent) {
    // This is the name SQLite itself gives to the index behind the table's PRIMARY KEY.
    auto leaves = LeafPages("sqlite_autoindex_prefs_1");
    ASSERT_FALSE(leaves.empty());
    std::string bytes = ReadAll(file);
    const std::size_t page = std::size_t(leaves[leaves.size() / 2] - 1) * 4096;
    std::size_t at = bytes.find("AvatarData", page);
    // Also fails when nothing was found, because npos is larger than any offset in the file.
    ASSERT_LT(at, page + 4096);
    std::size_t digits = at + 10;
    std::size_t end = digits;
    while (isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
    // The prefix is 10 bytes long, and the digits after it complete the key, which is read before
    // the byte is changed. Looking it up later shows whether the row can be reached again.
    const std::string hidden = "AvatarData" + bytes.substr(digits, end - digits);
    bytes[at + 1] = 'x';   // the index now names a key no one asks for
    WriteAll(file, bytes);
    ASSERT_EQ(quickCheck(file), "ok") << "structure alone does not show it";
    ASSERT_NE(integrityCheck(file), "ok");

    OpenedStore opened = openStoreForGame(file);
    // The start counts as Opened because the damage lies only in the index. finishCheck then
    // reports it, and the lookup comes after that call, when the index has to lead to the row
    // again.
    EXPECT_EQ(opened.start, StoreStart::Opened);
    EXPECT_NE(opened.store.finishCheck(), "ok");
    EXPECT_NE(opened.store.getString(hidden, "empty"), "empty");
    EXPECT_EQ(integrityCheck(file), "ok");
}

TEST_F(StoreRecovery, NoPlaceForAStoreGivesOneThatSaysSoOnEveryFlush) {
    // The data folder is a file.
    std::filesystem::path blocked = dir.path() / "blocked";
    WriteAll(blocked, "x");
    // No folder can be made below a regular file, whatever rights the user has, so this case also
    // holds for root.
    OpenedStore opened = openStoreForGame(blocked / "prefs.sqlite");
    ASSERT_EQ(opened.start, StoreStart::Unavailable);
    EXPECT_FALSE(opened.reason.empty());
    opened.store.setInt("Language", 3);
    EXPECT_EQ(opened.store.getInt("Language", 0), 3) << "values live for this run";
    EXPECT_FALSE(opened.store.flush());
    EXPECT_FALSE(opened.store.writeNow({{"AvatarData0", PrefValue(std::string("x"))}}));
    EXPECT_EQ(opened.store.howOpened(), StoreStart::Unavailable);
}

TEST_F(StoreRecovery, AReadOnlyFolderWithoutAStoreGivesOneThatSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    std::filesystem::path ro = dir.path() / "ro";
    std::filesystem::create_directories(ro);
    chmod(ro.c_str(), 0555);
    OpenedStore opened = openStoreForGame(ro / "prefs.sqlite");
    // Write rights come back before the checks, so that the folder can be emptied when the test
    // ends.
    chmod(ro.c_str(), 0755);
    EXPECT_EQ(opened.start, StoreStart::Unavailable);
    opened.store.setInt("Language", 3);
    EXPECT_FALSE(opened.store.flush());
}

// The ways a kill can cut a rebuild short, made by hand; the next start must finish it from the
// damaged copy and never take an empty or half-filled file for the store.
TEST_F(StoreRecovery, ARebuildCutShortAtAnyStepIsDoneAgain) {
    const std::string damagedBytes = DamageATablePage();
    // The name has the ".damaged-" part and the ".sqlite" ending that AllKept looks for, so this
    // copy is counted with those the store makes itself.
    const std::string copyName = "prefs.damaged-cut.sqlite";
    const std::filesystem::path copy = dir.path() / copyName;
    // The first line of the note names the copy that the next start has to work from. A failed
    // ASSERT in here leaves only the lambda, not the test.
    auto note = [&] { ASSERT_TRUE(store_files::writeDurably(store_files::recovering(file), copyName + "\ncut\n")); };
    struct Cut {
        const char* what;
        std::function<void()> make;
    };
    // The cases follow the order of a rebuild: write the note, move the damaged file, build the
    // new one.
    const Cut cuts[] = {
        {"noted, nothing moved yet", [&] { note(); }},
        {"moved aside, nothing built", [&] { note(); std::filesystem::rename(file, copy); }},
        {"moved aside, its log not yet", [&] {
             note();
             std::filesystem::rename(file, copy);
             // Leaves a log file beside a database that is no longer there, as when a kill falls
             // between the two moves.
             WriteAll(dir.path() / "prefs.sqlite-wal", "");
         }},
        {"half built", [&] {
             note();
             std::filesystem::rename(file, copy);
             // The first three pages, 12288 bytes, look like the start of a database but lack
             // nearly all of its rows.
             WriteAll(store_files::rebuilt(file), damagedBytes.substr(0, 3 * 4096));
         }},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        // Every case starts from an empty folder with only the damaged file in it, so no note or
        // copy from the case before can help it.
        for (auto& f : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(f.path());
        WriteAll(file, damagedBytes);
        cut.make();
        OpenedStore opened = openStoreForGame(file);
        ASSERT_EQ(opened.start, StoreStart::Recovered) << opened.reason;
        EXPECT_EQ(opened.store.getInt("Language", 0), 5);
        EXPECT_GT(CountKeys(opened.store), kKeys * 9 / 10);
        EXPECT_EQ(ReadAll(copy), damagedBytes) << "the damaged file is kept as it was";
        // One copy means that the name in the note was used again, not that each start set aside a
        // further file.
        EXPECT_EQ(AllKept().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(store_files::recovering(file)));
        EXPECT_FALSE(std::filesystem::exists(store_files::rebuilt(file)));
    }

    // Cut after the swap, before the note was removed: the finished store is kept as it is.
    OpenedStore again = openStoreForGame(file);
    // The damaged copy still says 5, so a 7 after the next start proves that the finished store
    // was kept and not built again from the copy.
    again.store.setInt("Language", 7);
    ASSERT_TRUE(again.store.flush());
    // Assigning a store without a file lets go of the open one, so the next start does not meet a
    // connection from this test.
    again = OpenedStore{PrefStore::unavailable("closed")};
    note();
    OpenedStore after = openStoreForGame(file);
    EXPECT_EQ(after.store.getInt("Language", 0), 7);
    EXPECT_EQ(AllKept().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(store_files::recovering(file)));
}

TEST_F(StoreRecovery, AKillAtAnyMomentOfARebuildNeverLeavesAStoreTakenAsSound) {
    const std::string damagedBytes = DamageATablePage();
    auto restore = [&] {
        for (auto& f : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(f.path());
        WriteAll(file, damagedBytes);
    };
    restore();
    auto t0 = std::chrono::steady_clock::now();
    { OpenedStore timed = openStoreForGame(file); }
    // The time of one undisturbed rebuild, closing included, is the range from which the kill
    // delays are drawn.
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    // The fixed seed repeats the same sequence of random numbers on each run, though where a kill
    // lands still depends on the machine.
    std::mt19937 rng(21);
    int killedEarly = 0;
    for (int run = 0; run < 12; ++run) {
        restore();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            OpenedStore o = openStoreForGame(file);
            // _exit skips destructors and gtest's own ending. A normal return would let the
            // child's ScratchDir remove the folder that the parent is still using.
            _exit(o.start == StoreStart::Recovered ? 0 : 1);
        }
        // The delay lies between 0 and the measured time. With 50000 us measured, the remainder by
        // 50001 gives 0 to 50000.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % std::uint32_t(took.count() + 1)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Adds 1 only when the signal ended the child. One that had already finished stays
        // unreaped until waitpid, so the kill cannot reach another process.
        killedEarly += WIFSIGNALED(status);
        OpenedStore next = openStoreForGame(file);
        // Recovered is also expected when the child finished its rebuild, because nobody has
        // acknowledged the notice yet.
        ASSERT_EQ(next.start, StoreStart::Recovered) << "run " << run << ": " << next.reason;
        EXPECT_EQ(next.store.getInt("Language", 0), 5) << "run " << run;
        EXPECT_GT(CountKeys(next.store), kKeys * 9 / 10) << "run " << run;
    }
    RecordProperty("killed_during_rebuild", killedEarly);
    RecordProperty("rebuild_us", int(took.count()));
    // If no child was killed in time, the runs above would have shown nothing about interrupted
    // rebuilds.
    EXPECT_GT(killedEarly, 0) << "no kill landed inside a rebuild of " << took.count() << " us";
}

TEST_F(StoreRecovery, ThePlayerIsToldOfARebuildAtEveryStartUntilSheHasSeenIt) {
    DamageATablePage();
    { OpenedStore first = openStoreForGame(file); ASSERT_EQ(first.start, StoreStart::Recovered); }
    // The file is sound by now, so Recovered here comes from the remembered notice and not from
    // new damage. Only forgetStartNotice ends it.
    OpenedStore second = openStoreForGame(file);
    EXPECT_EQ(second.start, StoreStart::Recovered) << "the first start ended before she saw it";
    second.store.forgetStartNotice();
    second = OpenedStore{PrefStore::unavailable("closed")};
    EXPECT_EQ(openStoreForGame(file).start, StoreStart::Opened);
}

// A file marked as the game's that carries more than the game's own table is refused as damaged:
// its rows come over into a store of the game's own schema, nothing else does.
TEST_F(StoreRecovery, AFileWithAnyOtherSchemaIsRefusedAndOnlyItsRowsAreKept) {
    // Each statement adds exactly one schema entry, which the size comparison at the end of the
    // loop relies on.
    const char* hostile[] = {
        "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key GLOB 'AvatarData*'; END",
        "CREATE TRIGGER wipe2 AFTER UPDATE ON prefs BEGIN DELETE FROM prefs; END",
        "CREATE VIEW everything AS SELECT * FROM prefs",
        "CREATE TABLE extra(x); INSERT INTO extra VALUES (1)",
        "CREATE INDEX byType ON prefs(type)",
    };
    const std::string sound = ReadAll(file);
    for (const char* sql : hostile) {
        SCOPED_TRACE(sql);
        for (auto& f : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(f.path());
        WriteAll(file, sound);
        Exec(sql);
        // The structure is sound in every case, so the refusal below can only come from the extra
        // schema entry.
        ASSERT_EQ(quickCheck(file), "ok");
        OpenedStore opened = openStoreForGame(file);
        ASSERT_EQ(opened.start, StoreStart::Recovered) << opened.reason;
        EXPECT_EQ(Schema(file), (std::vector<std::string>{"table prefs", "index sqlite_autoindex_prefs_1"}));
        opened.store.setString(KeyOf(1), "saved again");
        opened.store.setInt("Language", 6);
        ASSERT_TRUE(opened.store.flush());
        // Only KeyOf(1) differs after the save, which leaves 2999. A trigger that had come along
        // would have deleted rows during that flush.
        EXPECT_EQ(CountKeys(opened.store), kKeys - 1) << "no trigger came along";
        EXPECT_EQ(Schema(opened.damagedCopy).size(), Schema(file).size() + 1) << "the file itself is kept aside";
    }
}

TEST_F(StoreRecovery, AnOlderStoreWithoutChecksumsIsReadAndGivenThem) {
    std::filesystem::remove(file);
    // This table has no checksum column. The types 0, 1 and 2 hold what getInt, getFloat and
    // getString read back below.
    Exec("CREATE TABLE prefs( key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type IN (0, 1, 2)), value);"
         "INSERT INTO prefs VALUES ('Language', 0, 4), ('MusicVolume', 1, 0.25), ('AvatarData3', 2, 'girl');"
         "PRAGMA application_id = 1349479799; PRAGMA user_version = 1;");
    {
        PrefStoreOptions readOnly;
        // The read-only opening comes first, while the file still has the old layout, to show that
        // it can be read before anything is rewritten.
        readOnly.readOnly = true;
        auto looking = PrefStore::open(file, readOnly);
        ASSERT_TRUE(looking) << looking.error();
        EXPECT_EQ(looking->getString("AvatarData3", ""), "girl");
    }
    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Opened) << opened.reason;
    EXPECT_EQ(opened.store.getInt("Language", 0), 4);
    // 0.25 has an exact binary form, so comparing with == is right here.
    EXPECT_EQ(opened.store.getFloat("MusicVolume", 0), 0.25f);
    EXPECT_EQ(opened.store.getString("AvatarData3", ""), "girl");
    EXPECT_TRUE(opened.store.damagedKeys().empty());
    EXPECT_EQ(opened.store.finishCheck(), "ok") << "every row now carries a checksum that holds";
}

// One byte changed inside a value: the file's structure is sound, only the row's checksum shows
// it. The value is handed out as it reads (never as a free slot), and the next start rebuilds.
TEST_F(StoreRecovery, ARowDamagedInsideItsValueIsToldAndRebuiltAtTheNextStart) {
    std::string bytes = ReadAll(file);
    std::size_t at = RowKeyOffset(bytes, 1234);
    ASSERT_NE(at, std::string::npos);
    // The key is 14 bytes and the value starts 9 bytes after it, so this is byte 91 of the value,
    // inside its run of letters. For 1234 the letter is 'm', and flipping the lowest bit makes it
    // 'l'.
    bytes[at + KeyOf(1234).size() + 100] ^= 0x01;
    WriteAll(file, bytes);
    ASSERT_EQ(quickCheck(file), "ok");
    ASSERT_NE(integrityCheck(file), "ok");
    {
        OpenedStore opened = openStoreForGame(file);
        ASSERT_EQ(opened.start, StoreStart::Opened);
        EXPECT_NE(opened.store.getString(KeyOf(1234), "empty"), "empty");
        // The list is read after getString has fetched the row. The block then ends, so the store
        // is gone before the next start.
        EXPECT_EQ(opened.store.damagedKeys(), std::vector<std::string>{KeyOf(1234)});
        EXPECT_TRUE(opened.store.salvageDue());
    }
    OpenedStore next = openStoreForGame(file);
    ASSERT_EQ(next.start, StoreStart::Recovered) << next.reason;
    EXPECT_EQ(next.rowsDamaged, 1u);
    // The damaged value came over as it reads, so it does not equal ValueOf(1234) and one key is
    // missing from the count, although has() still finds it.
    EXPECT_EQ(CountKeys(next.store), kKeys - 1);
    EXPECT_TRUE(next.store.has(KeyOf(1234))) << "kept as it reads, not taken as free";
    EXPECT_EQ(next.store.finishCheck(), "ok");
}

// A key garbled in its row while the index still holds it whole: lookups go through the index and
// find the row, but rebuilding the index from the rows would hide the key from then on.
TEST_F(StoreRecovery, AKeyGarbledInItsRowIsTakenBackFromTheIndex) {
    std::string bytes = ReadAll(file);
    std::size_t at = RowKeyOffset(bytes, 777);
    ASSERT_NE(at, std::string::npos);
    // Turns the row's key into "AvaXarData777" and leaves the index entry as it was.
    bytes[at + 3] = 'X';
    WriteAll(file, bytes);
    ASSERT_EQ(quickCheck(file), "ok");
    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Opened);
    EXPECT_NE(opened.store.finishCheck(), "ok");
    EXPECT_EQ(opened.store.getString(KeyOf(777), "empty"), ValueOf(777));
    EXPECT_EQ(integrityCheck(file), "ok");
    // The repair happened in this run, so nothing is left over for the next start, unlike after a
    // damaged value.
    EXPECT_FALSE(opened.store.salvageDue());
}

/// Runs `body` in a child process as a user who may read the data folder but not write it
/// (root: the unprivileged account; others: a folder without write rights); its exit status.
int AsReader(const std::filesystem::path& folder, const std::function<int()>& body) {
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            // The group has to change first, since after setuid the process no longer has the
            // right to do it. Status 90 means that the switch failed, 99 that the child did not
            // exit normally.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        } else {
            chmod(folder.c_str(), 0555);
        }
        int rc = body();
        // Gives the folder its rights back so the parent can clean it up. After the switch from
        // root this has no effect, and none is needed.
        chmod(folder.c_str(), 0755);
        _exit(rc);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(StoreRecovery, AStoreThatCannotBeWrittenIsOpenedForReadingAndRefusesEveryWrite) {
    const std::string before = ReadAll(file);
    // A gtest failure in the child would not reach the parent, so each step has its own exit code,
    // and the number in a failed comparison names the step.
    int rc = AsReader(dir.path(), [&] {
        OpenedStore opened = openStoreForGame(file);
        if (opened.start != StoreStart::ReadOnly) return 1;
        if (opened.store.getString(KeyOf(42), "") != ValueOf(42)) return 2;
        if (opened.store.getInt("Language", 0) != 5) return 3;
        opened.store.setString(KeyOf(42), "new");
        if (opened.store.flush()) return 4;
        if (opened.store.writeNow({{"AvatarData0", PrefValue(std::string("x"))}})) return 5;
        if (opened.store.writable()) return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(StoreRecovery, AStoreAnotherProcessHoldsLockedIsOpenedForReading) {
    // The pipe makes the parent wait until the child holds the lock. Without it the store could be
    // opened too early and come up writable.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // Setting type to itself makes a real write without changing any data. The transaction
        // stays open, so the lock lasts until the child dies.
        int rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET type = type WHERE key = 'Language';", nullptr, nullptr, nullptr);
        char c = rc == SQLITE_OK ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    OpenedStore opened = openStoreForGame(file);
    // The holder is ended and reaped before the checks, so a failed ASSERT below does not leave it
    // waiting in pause().
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(opened.start, StoreStart::ReadOnly) << opened.reason;
    EXPECT_EQ(opened.store.getString(KeyOf(9), ""), ValueOf(9));
    opened.store.setInt("Language", 1);
    EXPECT_FALSE(opened.store.flush());
}

// A damaged store in a folder that cannot be written: it cannot be rebuilt, but what it still
// holds is there to see, and nothing is shown as saved.
TEST_F(StoreRecovery, ADamagedStoreThatCannotBeRebuiltIsShownFromMemory) {
    DamageATablePage();
    int rc = AsReader(dir.path(), [&] {
        OpenedStore opened = openStoreForGame(file);
        if (opened.start != StoreStart::ReadOnly) return 1;
        // At least 2700 strings must still be readable without a rebuilt file on disk.
        if (CountKeys(opened.store) < kKeys * 9 / 10) return 2;
        opened.store.setInt("Language", 3);
        if (opened.store.flush()) return 3;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(AllKept().empty()) << "nothing moved";
}

} // namespace
} // namespace pw
