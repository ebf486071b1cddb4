// SPDX-License-Identifier: MIT
// A store damaged on disk (a cut power, a failing card, a stray write) must never crash the game:
// copies of a full store are damaged at a table of places and the game is started on each and
// taken through every screen, the avatar editor on a damaged slot included.

#include <fstream>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "avatar/a_info_controller.h"
#include "avatar/a_save_data.h"
#include "avatar/avatar_controller.h"
#include "avatar/saved_avatars.h"
#include "core/singleton.h"
#include "core/store_notice_controller.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/store_recovery.h"
#include "storage/base64.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr int kPage = 4096;   // SQLite's default page size, which the store keeps

/// A store as a player leaves it after a while: avatars, settings and large scene pictures.
void FillStore(const std::filesystem::path& dir) {
    auto engine = pwtest::startGame(dir);
    ASSERT_TRUE(engine);
    pw::PrefStore& prefs = engine->prefs();
    ASaveData a;
    for (auto m : kASaveDataParts) a.*m = std::string("none");
    a.sFace = std::string("E001");
    a.sEye = std::string("F001");
    for (int n = 0; n < 60; ++n) {
        a.iColorSkinIndex = n % 4;
        prefs.setString(AvatarSlotKey(n), ASaveDataToBase64(a));
    }
    std::mt19937 rng(7);
    for (int n = 0; n < 8; ++n) {
        std::vector<std::uint8_t> picture(20000);
        for (auto& b : picture) b = std::uint8_t(rng());
        prefs.setString("SceneImage" + std::to_string(n), Base64Encode(picture));
        prefs.setString("SceneTitle" + std::to_string(n), "Scene " + std::to_string(n));
    }
    prefs.setFloat("MusicVolume", 0.5f);
    prefs.setInt("ATutorial", 0);
    prefs.setInt("EyeColorBugFix", 1);   // a store of this game: its scenes are never reset
    ASSERT_TRUE(prefs.flush());
}

constexpr long Last(long k) { return -(k + 1); }

struct Damage {
    const char* what;
    // Byte offset from the start of the file; Last(k) is byte k of the last page.
    long offset;
    std::uint8_t value;
};

// Headers of the file and of b-tree pages, cell pointers and cell contents, in the first, a middle
// and the last page; the values are those a torn or random write leaves.
constexpr Damage kDamage[] = {
    {"file magic", 0, 0x00},
    {"page size", 16, 0x03},
    {"page count", 31, 0xff},
    {"freelist head", 35, 0x7f},
    {"schema format", 44, 0x09},
    {"schema page type", 100, 0x00},
    {"schema cell count", 103, 0xff},
    {"schema first cell pointer", 108, 0xff},
    {"page 2 type", kPage, 0x0a},
    {"page 2 cell count", kPage + 3, 0x7f},
    {"page 2 right child", kPage + 8, 0xff},
    {"page 3 cell pointer", 2 * kPage + 12, 0x00},
    {"page 3 content", 2 * kPage + 2000, 0x80},
    {"page 5 content", 4 * kPage + 4000, 0xff},
    {"last page type", Last(0), 0x05},
    {"last page cell pointer", Last(8), 0xff},
    {"last page cell pointer low", Last(9), 0xfe},
    {"last page content end", Last(kPage - 1), 0x81},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

long Resolve(const Damage& d, std::uintmax_t size) {
    if (d.offset >= 0) return d.offset;
    long lastPage = long(size) - kPage;
    return lastPage + (-d.offset - 1);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

/// Every row of a store file as key -> type and value, as far as SQLite can read it.
std::map<std::string, std::string> RowsOf(const std::filesystem::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    std::to_string(sqlite3_column_int(st, 1)) + ":" + reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return rows;
}

void Poke(const std::filesystem::path& file, long offset, std::uint8_t value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(char(value));
}

/// Every screen, the way a player reaches them, each given some frames.
void VisitEveryScreen(pw::Engine& e) {
    pwtest::runSeconds(e, 0.5f);
    for (const char* screen : {"02.Main", "04.Scene", "03.Loading", "02.Main"}) {
        ASSERT_TRUE(pwtest::openScreen(e, screen)) << screen << ": " << e.screens().lastError();
        pwtest::runSeconds(e, 0.3f);
    }
    for (int slot : {0, 30, 59, 100}) {
        Singleton::instance->SetAvatarEdit(slot);
        Singleton::instance->SetLoadState(2);
        ASSERT_TRUE(pwtest::openScreen(e, "05.Avatar")) << e.screens().lastError();
        pwtest::runSeconds(e, 0.3f);
        auto* info = pwtest::findController<AInfoController>(e);
        ASSERT_TRUE(info);
        info->GoScene();
        info->OnClickSaveAvatar(1);   // saved or told it could not be: either way no crash
        pwtest::runSeconds(e, 0.2f);
    }
    ASSERT_TRUE(pwtest::openScreen(e, "04.Scene")) << e.screens().lastError();
    pwtest::runSeconds(e, 0.3f);
}

class StoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(StoreDamage, EveryScreenOpensOnADamagedCopy) {
    static pwtest::TempDir original;
    static bool filled = false;
    if (!filled) {
        FillStore(original.path());
        filled = true;
    }
    pwtest::TempDir copy;
    const auto file = copy.path() / pw::kPrefsFileName;
    std::filesystem::copy_file(original.path() / pw::kPrefsFileName, file);
    const auto size = std::filesystem::file_size(file);
    ASSERT_GE(size, std::uintmax_t(8 * kPage)) << "the store should span many pages";
    Poke(file, Resolve(GetParam(), size), GetParam().value);
    const std::string damaged = ReadAll(file);

    auto engine = pwtest::startGame(copy.path());
    ASSERT_TRUE(engine) << GetParam().what;
    pw::StoreStart start = engine->prefs().howOpened();
    EXPECT_NE(start, pw::StoreStart::Unavailable);
    if (start == pw::StoreStart::Recovered) {
        // The damaged file lies beside the store as it was, and the player is told once.
        std::vector<std::filesystem::path> kept;
        for (auto& f : std::filesystem::directory_iterator(copy.path()))
            if (f.path().filename().string().find(".damaged-") != std::string::npos &&
                f.path().extension() == ".sqlite")
                kept.push_back(f.path());
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(ReadAll(kept[0]) == damaged) << "the damaged file must stay untouched";
        // Told that nothing is missing only when every row she had is there as it was.
        const auto before = RowsOf(original.path() / pw::kPrefsFileName), after = RowsOf(file);
        std::size_t missing = 0;
        for (const auto& [key, value] : before) missing += !after.contains(key) || after.at(key) != value;
        EXPECT_EQ(engine->prefs().recoveredWhole(), missing == 0) << missing << " rows missing or changed";
        ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
        pwtest::runSeconds(*engine, 0.5f);
        auto* notice = pwtest::findController<StoreNoticeController>(*engine);
        ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
        EXPECT_EQ(notice->Txt_Info->label()->text,
                  engine->prefs().recoveredWhole()
                      ? "Your saved work had a small problem and was mended.\n\nEverything is here."
                      : "Some saved work could not be read and was left out.\n\nEverything else is here.");
        notice->OnClickClose();
        pwtest::runSeconds(*engine, 0.6f);
        EXPECT_FALSE(notice->node()->activeSelf());
    }
    VisitEveryScreen(*engine);
    // Told once in a run: the menu opened again says nothing more.
    ASSERT_TRUE(pwtest::openScreen(*engine, "02.Main"));
    pwtest::runSeconds(*engine, 0.5f);
    auto* again = pwtest::findController<StoreNoticeController>(*engine);
    EXPECT_FALSE(again && again->node()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Table, StoreDamage, ::testing::ValuesIn(kDamage), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

} // namespace

namespace {

// One changed byte that the file's structure does not show: inside a saved record, a thumbnail or
// a title, in a key name (in its row or in the index) or in a type code. Before, such a slot was
// shown as it read, or as free (so a later save there asked nothing); now the store finds each
// by the row's own checksum or the check beside the game, never shows the slot as free, and the
// next start rebuilds the store and tells the player.
struct SilentDamage {
    const char* what;
    const char* key;
    enum Spot { Value, RowKey, IndexKey, TypeCode } spot;
    bool rebuilt;   // the next start rebuilds the store (else it is mended where it lies)
};

constexpr SilentDamage kSilentDamage[] = {
    {"a byte inside a saved girl", "AvatarData30", SilentDamage::Value, true},
    {"a byte inside a thumbnail", "SceneImage3", SilentDamage::Value, true},
    {"a byte inside a title", "SceneTitle5", SilentDamage::Value, true},
    {"a saved girl's key in its row", "AvatarData31", SilentDamage::RowKey, false},
    {"a thumbnail's key in its row", "SceneImage6", SilentDamage::RowKey, false},
    {"a saved girl's key in the index", "AvatarData32", SilentDamage::IndexKey, false},
    {"a saved girl's type code", "AvatarData33", SilentDamage::TypeCode, true},
};

void PrintTo(const SilentDamage& d, std::ostream* os) { *os << d.what; }

/// The byte to change for `d` in the file's bytes: found by the key, in a table page (0x0d) for
/// the row and an index page (0x0a) for the index entry.
long SpotOf(const SilentDamage& d, const std::string& bytes) {
    const std::string key = d.key;
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        std::size_t after = at + key.size();
        if (after >= bytes.size() || isdigit(static_cast<unsigned char>(bytes[after]))) continue;
        std::size_t page = at / kPage * kPage;
        auto type = static_cast<unsigned char>(bytes[page == 0 ? 100 : page]);
        bool row = type == 0x0d, index = type == 0x0a;
        switch (d.spot) {
        case SilentDamage::Value: if (row) return long(after + 9 + 40); break;   // past type and checksum
        case SilentDamage::RowKey: if (row) return long(at + 2); break;
        case SilentDamage::IndexKey: if (index) return long(at + 2); break;
        case SilentDamage::TypeCode: if (row) return long(after); break;
        }
    }
    return -1;
}

class StoreSilentDamage : public ::testing::TestWithParam<SilentDamage> {};

TEST_P(StoreSilentDamage, IsFoundToldAndNeverTakenAsAFreeSlot) {
    static pwtest::TempDir original;
    static bool filled = false;
    if (!filled) {
        FillStore(original.path());
        filled = true;
    }
    const SilentDamage& d = GetParam();
    pwtest::TempDir copy;
    const auto file = copy.path() / pw::kPrefsFileName;
    std::filesystem::copy_file(original.path() / pw::kPrefsFileName, file);
    std::string before;
    {
        auto store = pw::PrefStore::open(file);
        ASSERT_TRUE(store);
        before = store->getString(d.key, "");
        ASSERT_FALSE(before.empty());
    }
    const std::string bytes = ReadAll(file);
    long spot = SpotOf(d, bytes);
    ASSERT_GE(spot, 0) << "no such spot in the file";
    auto old = static_cast<std::uint8_t>(bytes[std::size_t(spot)]);
    Poke(file, spot, d.spot == SilentDamage::TypeCode ? 0x00 : std::uint8_t(old ^ 0x04));
    ASSERT_EQ(pw::quickCheck(file), "ok") << "the structure does not show it";

    auto engine = pwtest::startGame(copy.path());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->prefs().howOpened(), pw::StoreStart::Opened);
    VisitEveryScreen(*engine);
    EXPECT_NE(engine->prefs().finishCheck(), "ok") << "the check beside the game finds it";
    EXPECT_TRUE(engine->prefs().has(d.key));
    EXPECT_NE(engine->prefs().getString(d.key, "empty"), "empty") << "never read as a free slot";

    // The next start: rebuilt and told, or mended where it lay; either way the slot is not free.
    ASSERT_TRUE(engine->restart());
    pw::PrefStore& prefs = engine->prefs();
    EXPECT_EQ(prefs.howOpened(), d.rebuilt ? pw::StoreStart::Recovered : pw::StoreStart::Opened);
    EXPECT_NE(prefs.getString(d.key, "empty"), "empty");
    if (!d.rebuilt) {
        EXPECT_TRUE(prefs.getString(d.key, "") == before) << "mended from the index";
    }
    if (d.spot == SilentDamage::TypeCode) {
        EXPECT_TRUE(prefs.getString(d.key, "") == before) << "the type taken from the checksum";
    }
    if (d.rebuilt) {
        ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
        pwtest::runSeconds(*engine, 0.5f);
        auto* notice = pwtest::findController<StoreNoticeController>(*engine);
        ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
        // A type code taken back from the checksum loses nothing; a girl she saved over in the
        // run is no loss either.
        if (d.spot == SilentDamage::TypeCode) {
            EXPECT_TRUE(prefs.recoveredWhole());
        }
        EXPECT_EQ(notice->Txt_Info->label()->text,
                  prefs.recoveredWhole()
                      ? "Your saved work had a small problem and was mended.\n\nEverything is here."
                      : "Some saved work could not be read and was left out.\n\nEverything else is here.");
        // Told at every start until she has closed it once.
        ASSERT_TRUE(engine->restart({}, true));
        EXPECT_EQ(engine->prefs().howOpened(), pw::StoreStart::Recovered) << "killed before she saw it";
        ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
        pwtest::runSeconds(*engine, 0.5f);
        notice = pwtest::findController<StoreNoticeController>(*engine);
        ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
        notice->OnClickClose();
        pwtest::runSeconds(*engine, 0.6f);
        ASSERT_TRUE(engine->restart());
        EXPECT_EQ(engine->prefs().howOpened(), pw::StoreStart::Opened) << "seen once, told no more";
    }
    EXPECT_EQ(engine->prefs().finishCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Table, StoreSilentDamage, ::testing::ValuesIn(kSilentDamage), [](const auto& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

// A store that can only be read: her saved girls are there, the menu says nothing new can be
// kept, and a save is told as failed.
TEST(StoreReadOnly, HerSavedWorkIsThereAndEverySaveIsToldAsFailed) {
    pwtest::TempDir dir;
    FillStore(dir.path());
    const std::string before = ReadAll(dir.path() / pw::kPrefsFileName);
    // Another process holds the file locked: it cannot be written, and read only as it lies.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.path() / pw::kPrefsFileName).c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET type = type WHERE key = 'ATutorial';",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    auto engine = pwtest::startGame(dir.path());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->prefs().howOpened(), pw::StoreStart::ReadOnly);
    EXPECT_EQ(engine->prefs().getFloat("MusicVolume", 1), 0.5f) << "her settings are read";
    EXPECT_NE(engine->prefs().getString(AvatarSlotKey(7), "empty"), "empty") << "her girls are there";
    ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
    pwtest::runSeconds(*engine, 0.5f);
    auto* notice = pwtest::findController<StoreNoticeController>(*engine);
    ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
    EXPECT_EQ(notice->Txt_Info->label()->text,
              "Your saved work is here, but nothing new can be saved for now.\n\nAsk a grown-up to free some space or check the game's folder.");
    notice->OnClickClose();
    pwtest::runSeconds(*engine, 0.6f);

    Singleton::instance->SetAvatarEdit(80);
    Singleton::instance->SetLoadState(2);
    ASSERT_TRUE(pwtest::openScreen(*engine, "05.Avatar"));
    pwtest::runSeconds(*engine, 0.5f);
    auto* info = pwtest::findController<AInfoController>(*engine);
    info->GoScene();
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "The Avatar could not be saved.\n\nPlease try again.");
    engine.reset();
    sqlite3_close_v2(holder);
    EXPECT_EQ(ReadAll(dir.path() / pw::kPrefsFileName), before) << "nothing written";
}

TEST(StoreUnavailable, TheGameStartsAndSaysNothingWillBeKept) {
    pwtest::TempDir dir;
    const auto blocked = dir.path() / "data";
    std::ofstream(blocked) << "a file where the data folder should be";
    auto engine = pwtest::startGame(blocked);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->prefs().howOpened(), pw::StoreStart::Unavailable);
    ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
    pwtest::runSeconds(*engine, 0.5f);
    auto* notice = pwtest::findController<StoreNoticeController>(*engine);
    ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
    EXPECT_EQ(notice->Txt_Info->label()->text,
              "Your work cannot be saved on this device.\n\nYou can play, but nothing will be kept.");
    // Back closes the notice, not the game.
    engine->input().backKey();
    pwtest::runSeconds(*engine, 0.6f);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_FALSE(notice->node()->activeSelf());

    // And a save is told as what it is.
    Singleton::instance->SetAvatarEdit(0);
    Singleton::instance->SetLoadState(2);
    ASSERT_TRUE(pwtest::openScreen(*engine, "05.Avatar"));
    pwtest::runSeconds(*engine, 0.5f);
    auto* info = pwtest::findController<AInfoController>(*engine);
    info->GoScene();
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "The Avatar could not be saved.\n\nPlease try again.");
}

} // namespace

namespace {

TEST(Restart, ClosesTheStoreAsAQuitDoesAndAKillDropsPendingWrites) {
    pwtest::TempDir dir;
    auto engine = pwtest::startGame(dir.path());
    ASSERT_TRUE(engine);
    pwtest::runSeconds(*engine, 0.2f);
    engine->prefs().setInt("TovarinAds", 4);   // pending, never flushed
    ASSERT_TRUE(engine->restart({}, true));
    EXPECT_EQ(engine->prefs().getInt("TovarinAds", 0), 0) << "a killed process loses what was pending";
    engine->prefs().setInt("TovarinAds", 3);
    ASSERT_TRUE(engine->restart());
    EXPECT_EQ(engine->prefs().getInt("TovarinAds", 0), 3) << "a quit saves on its way out";
}

} // namespace
