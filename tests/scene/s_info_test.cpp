// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "tests/scene/scene_fixture.h"

namespace {

using scenetest::SceneTest;

using SInfoTest = SceneTest;

// The flag in the place picks the sentence, true for the first and false for the second; the place
// name follows after a blank line.
TEST(SInfoCompletion, TheMessageNamesThePlaceItIsGiven) {
    EXPECT_EQ(CompletionText("album.", "folder.", {true, "Pomwick"}), "album.\n\nPomwick");
    EXPECT_EQ(CompletionText("album.", "folder.", {false, "Pomwick/Pictures"}), "folder.\n\nPomwick/Pictures");
    EXPECT_EQ(CompletionText("album.", "folder.", {false, "Pictures"}), "folder.\n\nPictures");
}

TEST_F(SInfoTest, MessagesShowTheirTextSoundAndPause) {
    // One row per message: how to raise it and what the player should then see, hear and have
    // paused. The rows run in turn on the same controller, so each must leave it fully closed for
    // the next.
    struct Case {
        const char* name;
        void (*show)(SInfoController&);
        std::string text;
        const char* sound;   // nullptr: none
        bool pauses;
    };
    auto& res = engine->resources();
    // Reads the expected wording from the game's own table in language 0, so these rows follow a
    // change of the text.
    auto msg = [&](const char* id) { return MessageTable::Text(res, id, 0); };
    std::vector<Case> cases = {
        {"FailDelete", [](SInfoController& i) { i.FailDelete(); }, "You can't delete this category.", "Sounds/Warning", false},
        {"LimitItem", [](SInfoController& i) { i.LimitItemMaxcount(150); }, "Item max limit reached. : 150", "Sounds/Warning", true},
        {"LimitAvatar", [](SInfoController& i) { i.LimitAvatarMaxcount(5); }, "Avatar max limit reached. : 5", "Sounds/Warning", true},
        {"FailedSearch", [](SInfoController& i) { i.FailedSearch(); }, "Please enter a number between 1 and 999.", "Sounds/Warning", true},
        {"LoadEmpty", [](SInfoController& i) { i.LoadEmpty(); }, "There is no saved data.", nullptr, true},
        {"MovieFail", [](SInfoController& i) { i.MovieFail(); }, msg("InfoMovieFail"), "Sounds/Warning", false},
        {"FailedPermission", [](SInfoController& i) { i.FailedPermission(); }, msg("InfoFailedPermission"), "Sounds/Warning", false},
        {"CompletePicture", [](SInfoController& i) { i.CompletePicture({false, "Pomwick/Pictures"}); },
         "The captured image is saved in the following folder.\n\nPomwick/Pictures", "Sounds/Click", false},
    };
    for (const Case& c : cases) {
        // The counters keep growing over the rows, so they are read before the message and
        // compared by difference.
        int warnings = EffectCount("Sounds/Warning"), clicks = EffectCount("Sounds/Click");
        c.show(*info);
        EXPECT_TRUE(Singleton::instance->bShowInfoPopup) << c.name;
        EXPECT_TRUE(info->node()->activeSelf()) << c.name;
        if (!c.text.empty()) {
            EXPECT_EQ(info->Txt_Info->label()->text, c.text) << c.name;
        }
        EXPECT_TRUE(info->GO_ButtonOkay->activeSelf()) << c.name;
        EXPECT_FALSE(info->GO_ButtonAccept->activeSelf() || info->GO_ButtonCancel->activeSelf()) << c.name;
        // The right side is a bool, so the sound must have played exactly once or not at all. The
        // null check comes first because a std::string cannot be made from nullptr.
        EXPECT_EQ(EffectCount("Sounds/Warning") - warnings, c.sound && std::string(c.sound) == "Sounds/Warning") << c.name;
        EXPECT_EQ(EffectCount("Sounds/Click") - clicks, c.sound && std::string(c.sound) == "Sounds/Click") << c.name;
        EXPECT_EQ(engine->clock().timeScale(), c.pauses ? 0.f : 1.f) << c.name;
        // For the pausing rows the time scale is 0 during this wait, so the frames here advance
        // real time only.
        Seconds(0.4f);
        info->OnClickClose();
        Seconds(0.6f);
        EXPECT_FALSE(info->node()->activeSelf()) << c.name;
        EXPECT_FALSE(Singleton::instance->bShowInfoPopup) << c.name;
        EXPECT_EQ(engine->clock().timeScale(), 1.f) << c.name << ": game time runs again after closing";
        EXPECT_FALSE(info->GO_ButtonOkay->activeSelf()) << c.name;
        EXPECT_FALSE(info->Asking()) << c.name;
    }
}

// A message that comes while the last one closes (a finished GIF, a failed save) is shown whole
// and takes presses, instead of being hidden by the end of the old close.
TEST_F(SInfoTest, AMessageWhileTheLastClosesIsShownAndTakesPresses) {
    info->DeleteAllItems(2);
    info->OnClickDeleteAllItems();
    // The confirmed question is now 0.1 s into its close, which the next line makes sure of before
    // the new message arrives.
    Seconds(0.1f);
    ASSERT_TRUE(info->IsClosing());
    info->CompleteMovie(GalleryPlace{false, "Pomwick/Movies"});
    EXPECT_FALSE(info->IsClosing());
    // Long enough for the old close to have run out; if its end were still pending, it would hide
    // the window here.
    Seconds(0.6f);
    EXPECT_TRUE(info->node()->activeSelf());
    EXPECT_TRUE(Singleton::instance->bShowInfoPopup);
    EXPECT_TRUE(info->GO_ButtonOkay->activeSelf());
    EXPECT_TRUE(info->GO_ButtonOkay->button()->interactable);
    // The interrupted close must not leave the window partly scaled.
    EXPECT_FLOAT_EQ(info->GO_Window->localScale().x, 1);
    info->OnClickClose();
    Seconds(0.6f);
    EXPECT_FALSE(info->node()->activeSelf());
    EXPECT_FALSE(Singleton::instance->bShowInfoPopup);
}

TEST_F(SInfoTest, BackClosesTheMessage) {
    info->LimitItemMaxcount(150);
    Seconds(0.4f);
    // The back key must take the same way out as the button: window hidden and popup flag cleared.
    engine->input().backKey();
    Seconds(0.6f);
    EXPECT_FALSE(info->node()->activeSelf());
    EXPECT_FALSE(Singleton::instance->bShowInfoPopup);
}

TEST_F(SInfoTest, TextsFollowTheLanguage) {
    Singleton::instance->SetLanguage(1);
    info->LimitItemMaxcount(150);
    // The table holds the sentence up to the number, and the limit is appended to it.
    EXPECT_EQ(info->Txt_Info->label()->text, MessageTable::Text(engine->resources(), "InfoLimitItem", 1) + "150");
    // Makes sure language 1 really has its own text; otherwise the check above could pass on the
    // English one.
    EXPECT_NE(info->Txt_Info->label()->text, "Item max limit reached. : 150");
}

} // namespace
