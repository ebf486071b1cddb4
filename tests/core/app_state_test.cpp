// SPDX-License-Identifier: MIT
// The global state at start: defaults of a fresh store, the language chosen from the system,
// the one instance, and saving when the application goes to the background.
#include <gtest/gtest.h>

#include "core/language.h"
#include "core/singleton.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(LanguageTest, SystemLanguagesMapToTheirIndexAndEverythingElseToEnglish) {
    struct Case { const char* locale; int index; };
    // Chinese needs a script or a region to be placed: Hans, CN and SG give 3, Hant, TW and HK
    // give 4, and a bare zh falls back to English at 0. For the other languages the region makes
    // no difference, so fr_CA gives 5.
    const Case cases[] = {
        {"en_GB.UTF-8", 0}, {"ja_JP.UTF-8", 1}, {"ko_KR", 2}, {"zh_CN.UTF-8", 3}, {"zh-Hans", 3}, {"zh_SG", 3},
        {"zh_TW.UTF-8", 4}, {"zh-Hant-HK", 4}, {"zh_HK", 4}, {"zh", 0}, {"zh.UTF-8", 0}, {"fr_CA", 5}, {"de_AT", 6},
        {"es_MX", 7}, {"pt_BR", 8}, {"ru_RU", 9}, {"th_TH", 10}, {"vi_VN", 11}, {"it_IT", 0}, {"C", 0}, {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageIndexFor(pw::parseLocale(c.locale)), c.index) << c.locale;
}

class AppStateTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so every test begins with its own folder.
    pwtest::TempDir dir;
};

TEST_F(AppStateTest, AFreshStoreGivesTheDefaultsAndWritesNothingBack) {
    auto e = pwtest::startGame(dir.path(), "ja_JP.UTF-8");
    ASSERT_TRUE(e);
    e->step();
    Singleton* s = Singleton::instance;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetMusicVolume(), 1.0f);
    EXPECT_EQ(s->GetSoundVolume(), 1.0f);
    EXPECT_TRUE(s->GetSTutorial());
    EXPECT_TRUE(s->GetATutorial());
    EXPECT_EQ(s->GetAge(), "00");
    EXPECT_EQ(s->GetAgeCheckYear(), "0000");
    EXPECT_EQ(s->GetTovarinAds(), 0);
    EXPECT_EQ(s->GetCurrentData(), 0);
    EXPECT_EQ(s->GetCurrentSceneData(), 0);
    EXPECT_EQ(s->GetLoadState(), 0);
    EXPECT_EQ(s->GetAvatarEdit(), -1);
    EXPECT_EQ(s->GetLanguage(), 1) << "Japanese from the system language";
    EXPECT_FALSE(e->prefs().has("Language")) << "the detected language is only a default";
    e->background();
    // Going to the background saves the store, and even then the detected language must stay out
    // of it. Once written, it would win over the system language at later starts.
    EXPECT_FALSE(e->prefs().has("Language"));
}

TEST_F(AppStateTest, AStoredLanguageWinsOverTheSystemLanguage) {
    {
        // The enclosing block closes this store before the game opens the same file.
        auto store = pw::PrefStore::open(dir.path() / pw::kPrefsFileName);
        ASSERT_TRUE(store.ok()) << store.error();
        store->setInt("Language", 9);
        ASSERT_TRUE(store->flush().ok());
    }
    auto e = pwtest::startGame(dir.path(), "zh_TW.UTF-8");
    ASSERT_TRUE(e);
    e->step();
    // The system language zh_TW alone would give 4, so 9 can only come from the store.
    EXPECT_EQ(Singleton::instance->GetLanguage(), 9);
}

TEST_F(AppStateTest, ASecondGlobalStateDestroysItselfAndTheFirstKeepsItsValues) {
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    e->step();
    Singleton* first = Singleton::instance;
    // Both values differ from the defaults 0 and -1, so a second copy that took over or reset the
    // state would show up below.
    first->SetLoadState(2);
    first->SetAvatarEdit(7);
    auto music = first->AS_Music;
    e->screens().load("01.Intro");   // the first screen again brings a second copy
    e->step();
    e->step();
    EXPECT_EQ(Singleton::instance, first);
    EXPECT_EQ(first->GetLoadState(), 2);
    EXPECT_EQ(first->GetAvatarEdit(), 7);
    EXPECT_EQ(first->AS_Music, music);
    int copies = 0;
    // All roots are searched, not just the current screen. A copy already marked for destruction
    // can still be in the tree, so it is left out of the count.
    for (pw::Node* root : e->roots())
        if (root) root->visit([&](pw::Node& n) { if (n.behaviour<Singleton>() && !n.pendingDestroy()) ++copies; });
    EXPECT_EQ(copies, 1);
}

TEST_F(AppStateTest, VolumesAreIndependentAndTheBackgroundFlushKeepsThem) {
    {
        auto e = pwtest::startGame(dir.path());
        ASSERT_TRUE(e);
        e->step();
        Singleton* s = Singleton::instance;
        // 0.25 and 0.5 are exact in binary floating point, so the exact comparisons, also after
        // the restart, are sound.
        s->SetMusicVolume(0.25f);
        EXPECT_EQ(e->services().audio->masterVolume(), 1.0f) << "the music slider leaves effects alone";
        s->SetSoundVolume(0.5f);
        EXPECT_EQ(s->AS_Music->volume(), 0.25f) << "the sound slider leaves the music alone";
        // The sound slider acts on the master volume, which does not scale the music: if it did,
        // this would be 0.25 * 0.5 = 0.125.
        EXPECT_EQ(s->AS_Music->effectiveVolume(), 0.25f);
        // The changed volumes must reach the disk through this call, since the second game below
        // reads them from there.
        e->background();   // straight after moving the sliders
    }
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    e->step();
    EXPECT_EQ(Singleton::instance->GetMusicVolume(), 0.25f);
    EXPECT_EQ(Singleton::instance->GetSoundVolume(), 0.5f);
}

} // namespace
