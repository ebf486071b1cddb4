#include <gtest/gtest.h>

#include "core/setting_controller.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "tests/avatar/editor_fixture.h"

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

} // namespace
