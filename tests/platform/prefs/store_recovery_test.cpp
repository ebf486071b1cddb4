// Opening the game's store on damaged, missing and impossible files: the game always gets a store,
// damage is kept aside untouched, and what can still be read is carried over.

#include "platform/prefs/store_recovery.h"

#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>

namespace pw {
namespace {

// At a little over 300 bytes a row, about a dozen rows fit a 4096-byte page, so the table spreads
// over a few hundred leaves and spoiling one costs far less than a tenth of the rows.
constexpr int kKeys = 3000;
std::string KeyOf(int n) { return "AvatarData" + std::to_string(n); }
// The number at the end makes each value unique: ValueOf(27) is 300 times 'b', then "27". A row
// that came back under another key would not compare equal.
std::string ValueOf(int n) { return std::string(300, char('a' + n % 26)) + std::to_string(n); }

class StoreRecovery : public ::testing::Test {
protected:
    // Leaves kKeys + 1 rows on disk, the extra one being "Language". The store is local to this
    // method, so the tests work on the file after it has gone out of scope. A failed ASSERT here
    // keeps the test body from running.
    void SetUp() override {
        auto store = PrefStore::open(file);
        ASSERT_TRUE(store) << store.error();
        for (int n = 0; n < kKeys; ++n) store->setString(KeyOf(n), ValueOf(n));
        store->setInt("Language", 5);
        ASSERT_TRUE(store->flush());
    }
    std::string ReadAll(const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteAll(const std::filesystem::path& f, const std::string& bytes) {
        std::ofstream(f, std::ios::binary | std::ios::trunc) << bytes;
    }
    /// The first leaf page of `name` (a table or index), found through SQLite's page statistics.
    std::vector<int> LeafPages(const char* name) {
        std::vector<int> pages;
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        // dbstat has a row for each page, and the pagetype condition leaves out interior pages. If
        // SQLite was built without dbstat, the prepare fails, the statement stays null, stepping
        // it does not give SQLITE_ROW and the list comes back empty, which the callers assert
        // against.
        std::string sql = std::string("SELECT pageno FROM dbstat WHERE name = '") + name + "' AND pagetype = 'leaf'";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) pages.push_back(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close_v2(db);
        return pages;
    }
    // Finds a set-aside copy by its name, or gives an empty path when there is none. The extension
    // test passes over side files, since a name ending in ".sqlite-wal" has another extension.
    std::filesystem::path Kept() {
        for (auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().filename().string().find(".damaged-") != std::string::npos && f.path().extension() == ".sqlite")
                return f.path();
        return {};
    }

    test::ScratchDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and this one
    // reads dir.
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
    ASSERT_GT(leaves.size(), 20u);
    std::string bytes = ReadAll(file);
    // A torn write over one leaf of the rows: its cells point outside the page.
    const std::size_t page = std::size_t(leaves[leaves.size() / 2] - 1) * 4096;
    // SQLite counts pages from 1, so page 57 starts at byte 56 * 4096 = 229376. A leaf has an
    // 8-byte header followed by 2-byte cell offsets; these 32 bytes turn sixteen of them into
    // 65535, far past the end of the page.
    for (int i = 8; i < 40; ++i) bytes[page + std::size_t(i)] = char(0xff);
    WriteAll(file, bytes);

    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Recovered) << opened.reason;
    EXPECT_EQ(ReadAll(opened.damagedCopy), bytes) << "kept untouched";
    EXPECT_EQ(Kept(), opened.damagedCopy);
    EXPECT_GT(opened.rowsCopied, std::size_t(kKeys * 9 / 10));
    // At least one row must be lost, or the damage missed its mark; with the line above, the count
    // has to lie between 2701 and 3000.
    EXPECT_LT(opened.rowsCopied, std::size_t(kKeys + 1));
    EXPECT_EQ(opened.store.getInt("Language", 0), 5);
    int same = 0;
    for (int n = 0; n < kKeys; ++n) same += opened.store.getString(KeyOf(n), "") == ValueOf(n);
    // The added one is "Language", checked on its own above. A lost key reads as "", which no
    // ValueOf equals, so it is not counted.
    EXPECT_EQ(std::size_t(same + 1), opened.rowsCopied) << "every copied row as it was";
    EXPECT_EQ(quickCheck(file), "ok");
    EXPECT_EQ(opened.store.howOpened(), StoreStart::Recovered);
}

TEST_F(StoreRecovery, ADestroyedHeaderGivesAFreshStore) {
    std::string bytes = ReadAll(file);
    // The first 100 bytes are SQLite's file header. Without it the file is not recognised as a
    // database at all, even though the pages behind it are intact.
    for (int i = 0; i < 100; ++i) bytes[std::size_t(i)] = 0;
    WriteAll(file, bytes);
    OpenedStore opened = openStoreForGame(file);
    ASSERT_EQ(opened.start, StoreStart::Recovered);
    EXPECT_EQ(ReadAll(opened.damagedCopy), bytes);
    opened.store.setInt("Language", 2);
    EXPECT_TRUE(opened.store.flush());
}

// The rows stay whole here and only the index over the keys is wrong, so a lookup through it would
// miss a key whose row still exists.
TEST_F(StoreRecovery, ADamagedIndexIsFoundAndRebuiltSoNoKeyReadsAsAbsent) {
    auto leaves = LeafPages("sqlite_autoindex_prefs_1");
    ASSERT_FALSE(leaves.empty());
    std::string bytes = ReadAll(file);
    const std::size_t page = std::size_t(leaves[leaves.size() / 2] - 1) * 4096;
    std::size_t at = bytes.find("AvatarData", page);
    ASSERT_LT(at, page + 4096);
    // "AvatarData" is 10 letters long, so the key's number starts here; the loop below runs to its
    // end to learn which key is about to be hidden.
    std::size_t digits = at + 10;
    std::size_t end = digits;
    while (isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
    const std::string hidden = "AvatarData" + bytes.substr(digits, end - digits);
    bytes[at + 1] = 'x';   // the index now names a key no one asks for
    WriteAll(file, bytes);
    ASSERT_EQ(quickCheck(file), "ok") << "structure alone does not show it";
    ASSERT_NE(integrityCheck(file), "ok");

    OpenedStore opened = openStoreForGame(file);
    // Opening alone does not notice the damage and reports Opened. finishCheck reports it, and
    // once that has returned the hidden key must read again and the file must pass the full check,
    // so the order of these lines matters.
    EXPECT_EQ(opened.start, StoreStart::Opened);
    EXPECT_NE(opened.store.finishCheck(), "ok");
    EXPECT_NE(opened.store.getString(hidden, "empty"), "empty");
    EXPECT_EQ(integrityCheck(file), "ok");
}

TEST_F(StoreRecovery, NoPlaceForAStoreGivesOneThatSaysSoOnEveryFlush) {
    // The data folder is a file.
    std::filesystem::path blocked = dir.path() / "blocked";
    WriteAll(blocked, "x");
    // No folder can be made beneath a regular file, whatever the user's rights, so this case also
    // holds for root, unlike the read-only one below.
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
    // Put back before the first expectation, so that a failure cannot leave a folder that resists
    // clean-up.
    chmod(ro.c_str(), 0755);
    EXPECT_EQ(opened.start, StoreStart::Unavailable);
    opened.store.setInt("Language", 3);
    // The folder is writable again by now, yet the flush must still fail: a store that started
    // Unavailable does not begin saving later.
    EXPECT_FALSE(opened.store.flush());
}

} // namespace
} // namespace pw
