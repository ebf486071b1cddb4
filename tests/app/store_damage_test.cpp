// A store damaged on disk (a cut power, a failing card, a stray write) must never crash the game:
// copies of a full store are damaged at a table of places and the game is started on each and
// taken through every screen, the avatar editor on a damaged slot included.

#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "avatar/a_info_controller.h"
#include "avatar/a_save_data.h"
#include "avatar/avatar_controller.h"
#include "avatar/saved_avatars.h"
#include "core/singleton.h"
#include "core/store_notice_controller.h"
#include "platform/prefs/data_dir.h"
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
        ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
        pwtest::runSeconds(*engine, 0.5f);
        auto* notice = pwtest::findController<StoreNoticeController>(*engine);
        ASSERT_TRUE(notice && notice->node()->activeInHierarchy());
        EXPECT_EQ(notice->Txt_Info->label()->text,
                  "Some saved work could not be read and was left out.\n\nEverything else is here.");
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
