// SPDX-License-Identifier: MIT
// A confirmed action that fails tells the player, whatever the message window was doing: the
// overwrite, the delete of a saved scene and the delete of a saved girl run once the question's
// window has closed, and their failure opens the window anew (a save into a free slot too, which
// asks nothing and leaves the slot as it was). Played through the script driver
// while another process holds the store's write lock, so every write fails.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/prefs/data_dir.h"
#include "platform/script/script_runner.h"
#include "tests/support/game_fixture.h"
#include "tests/support/store_lock.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kToEditor = {"expect screen 02.Main within 10", "tap OnClickRight", "tap OnClickAccept", "tap OnClickPlay",
                         "expect screen 04.Scene within 10", "wait 0.5", "tap OnClickClose", "wait 0.6"};
const Lines kSavedScene = {"tap OnClickCategory 2", "tap-item 1 C", "tap OnClickMenu", "tap OnClickSaveLoad",
                           "expect shown GO_SaveLoad", "tap OnClickSave 0", "expect shown GO_ScreenShot0"};

struct FailedAction {
    const char* name;
    Lines before;           // played with the store writable
    Lines action;           // played with the store locked: ends with the accepted question
    const char* failure;    // the message then shown
    Lines after;            // what still holds once the message is closed
    bool bSaveLoadOpen;     // the save/load window stays under the message
};

const FailedAction kActions[] = {
    {"Overwrite", kSavedScene,
     {"tap OnClickSave 0", "expect text Txt_Info There is a saved data.\\n\\nDo you want to overwrite it?",
      "tap OnClickOverwrite"},
     "The scene could not be saved.\n\nPlease try again.", {"expect shown GO_ScreenShot0"}, true},
    // A save into a free slot that fails leaves the slot holding nothing, as it was.
    {"SaveNew", {"tap OnClickCategory 2", "tap-item 1 C", "tap OnClickMenu", "tap OnClickSaveLoad", "expect shown GO_SaveLoad"},
     {"tap OnClickSave 1"},
     "The scene could not be saved.\n\nPlease try again.", {"expect hidden GO_ScreenShot1", "expect pref SceneData1 absent"}, true},
    {"DeleteScene", kSavedScene,
     {"tap SSaveLoadController.OnClickDelete 0", "expect text Txt_Info Are you sure you want to delete the data?",
      "tap OnClickDeleteSaveData"},
     "The scene could not be deleted.\n\nPlease try again.", {"expect shown GO_ScreenShot0"}, true},
    {"DeleteAvatar",
     {"tap OnClickAvatarSlot 0", "tap OnClickAvatarAdd", "expect screen 05.Avatar within 10", "tap OnClickClose",
      "wait 0.6", "tap OnClickScene", "tap OnClickSaveAvatar 1", "expect text Txt_Info Avatar Saved.", "tap OnClickClose",
      "expect screen 04.Scene within 10", "wait 0.5", "expect shown GO_AvatarImg0"},
     {"tap SceneController.OnClickAvatarDelete 0", "expect text Txt_Info 1 : Do you wish to delete the Avatar?",
      "tap SInfoController.OnClickAvatarDelete"},
     "1 : The Avatar could not be deleted.\n\nPlease try again.", {"expect shown GO_AvatarImg0"}, false},
};

void PrintTo(const FailedAction& a, std::ostream* os) { *os << a.name; }

class FailureMessage : public testing::TestWithParam<FailedAction> {};

TEST_P(FailureMessage, IsShownOnceTheQuestionHasClosedAndBackStillCloses) {
    const FailedAction& a = GetParam();
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    std::ostringstream out;
    pw::ScriptRunner run(*e, out);
    auto play = [&](const std::vector<std::string>& lines) { return pwtest::playLines(run, lines); };
    ASSERT_EQ(play(kToEditor), "");
    ASSERT_EQ(play(a.before), "");

    pwtest::StoreLock lock(dir.path() / pw::kPrefsFileName);
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(play(a.action), "");
    // The question closes, its action fails, and the failure stays on screen with its flag set.
    EXPECT_EQ(play({"expect shown GO_ButtonOkay within 3", "expect text Txt_Info " + std::string(a.failure), "wait 0.5",
                    "expect shown GO_WindowInfo"}),
              "");
    EXPECT_TRUE(Singleton::instance->GetShowInfoPopup());
    lock.release();

    // Back closes the message, and then (with the message gone) the save/load window below.
    EXPECT_EQ(play({"key back", "expect hidden GO_WindowInfo within 1"}), "");
    EXPECT_FALSE(Singleton::instance->GetShowInfoPopup());
    EXPECT_EQ(play(a.after), "");
    if (a.bSaveLoadOpen) {
        EXPECT_EQ(play({"expect shown GO_SaveLoad", "key back", "expect hidden GO_SaveLoad within 1"}), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, FailureMessage, testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
