// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/setting_controller.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "core/store_notice_controller.h"
#include "tests/avatar/editor_fixture.h"
#include "tests/support/store_lock.h"

namespace {

using edtest::EditorTest;

class SettingControllerTest : public EditorTest {
protected:
    SettingController* Open() {
        EditorTest::Open();
        editor->OnClickMenu();
        editor->OnClickSetting();
        Seconds(0.5f);
        return Find<SettingController>();
    }
};

TEST_F(SettingControllerTest, ControlsStartAtTheSettingsAndChangesAreAudibleAtOnce) {
    Singleton* s = nullptr;
    SettingController* w = Open();
    s = Singleton::instance;
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->S_MusicVolume->slider()->value, s->GetMusicVolume());
    EXPECT_EQ(w->D_Language->dropdown()->value, s->GetLanguage());
    EXPECT_EQ(w->D_Language->dropdown()->options.size(), 12u);
    pw::setSliderValue(*w->S_MusicVolume, 0.25f, true);
    pw::setSliderValue(*w->S_SoundVolume, 0.5f, true);
    EXPECT_FLOAT_EQ(w->fMusicVolume, 0.25f);
    ASSERT_TRUE(s->AS_Music);
    EXPECT_FLOAT_EQ(s->AS_Music->volume(), 0.25f);
    EXPECT_FLOAT_EQ(engine->services().audio->masterVolume(), 0.5f);
    pw::selectDropdown(*w->D_Language, 2, true);
    EXPECT_EQ(s->GetLanguage(), 2);
    // Written, but kept in memory until the window closes.
    EXPECT_EQ(engine->prefs().getInt("Language", -1), 2);
    EXPECT_TRUE(engine->prefs().hasPendingWrites());
    w->OnClickClose();
    EXPECT_FALSE(engine->prefs().hasPendingWrites());
    Seconds(0.6f);
    EXPECT_FALSE(s->bShowSettingPopup);
    EXPECT_FALSE(w->node()->activeSelf());
    EXPECT_TRUE(editor->GO_BannerAds->activeSelf());
}

TEST_F(SettingControllerTest, BackLeavesTheWindowOpenWhileAMessageIsShownAbove) {
    SettingController* w = Open();
    info->FailLayer();
    Seconds(0.5f);
    engine->input().backKey();
    Seconds(0.6f);
    EXPECT_FALSE(info->node()->activeSelf());
    EXPECT_TRUE(w->node()->activeSelf());
    engine->input().backKey();
    Seconds(0.6f);
    EXPECT_FALSE(w->node()->activeSelf());
}

TEST_F(SettingControllerTest, ControlsAreLoadedOncePerScreen) {
    SettingController* w = Open();
    w->OnClickClose();
    Seconds(0.6f);
    // Nothing but this window changes the settings; a change behind its back does not move the controls.
    Singleton::instance->SetMusicVolume(0.1f);
    editor->OnClickMenu();
    editor->OnClickSetting();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(w->S_MusicVolume->slider()->value, 1.f);
}

// The store is locked by another process: the settings cannot be written. The player is told
// once, after the settings window has closed; the settings stay in effect and are written by a
// later flush once the store can be written again.
TEST_F(SettingControllerTest, AFailedWriteIsToldOnceAndTheSettingsStayInEffect) {
    SettingController* w = Open();
    Singleton* s = Singleton::instance;
    pwtest::StoreLock lock(engine->prefs().file());
    ASSERT_TRUE(lock.held());
    pw::selectDropdown(*w->D_Language, 5, true);   // French
    pw::setSliderValue(*w->S_MusicVolume, 0.25f, true);
    w->OnClickClose();
    EXPECT_TRUE(engine->prefs().hasPendingWrites());
    EXPECT_FALSE(Find<StoreNoticeController>()) << "not over the closing settings window";
    Seconds(0.6f);
    auto* notice = Find<StoreNoticeController>();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->node()->activeInHierarchy());
    EXPECT_TRUE(s->bShowInfoPopup);
    EXPECT_EQ(notice->Txt_Info->label()->text,
              "Tes réglages n'ont pas pu être enregistrés.\n\nIls marchent pour l'instant, et le jeu réessaiera plus tard.");
    EXPECT_EQ(s->GetLanguage(), 5);
    EXPECT_EQ(engine->prefs().getInt("Language", -1), 5);
    EXPECT_FLOAT_EQ(s->AS_Music->volume(), 0.25f);
    engine->input().backKey();
    Seconds(0.6f);
    EXPECT_FALSE(notice->node()->activeSelf());
    EXPECT_FALSE(s->bShowInfoPopup);
    EXPECT_EQ(engine->screens().activeName(), "05.Avatar");

    // A second failure in the same run says nothing more.
    editor->OnClickMenu();
    editor->OnClickSetting();
    Seconds(0.5f);
    pw::setSliderValue(*w->S_SoundVolume, 0.5f, true);
    w->OnClickClose();
    Seconds(1.0f);
    EXPECT_FALSE(s->bShowInfoPopup);
    EXPECT_FALSE(notice->node()->activeSelf());

    // Once the store can be written, the next flush keeps every setting made meanwhile.
    lock.release();
    s->SetATutorial(false);
    EXPECT_FALSE(engine->prefs().hasPendingWrites());
    auto stored = pw::PrefStore::open(engine->prefs().file());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->getInt("Language", -1), 5);
    EXPECT_FLOAT_EQ(stored->getFloat("MusicVolume", -1), 0.25f);
    EXPECT_FLOAT_EQ(stored->getFloat("SoundVolume", -1), 0.5f);
}

} // namespace
