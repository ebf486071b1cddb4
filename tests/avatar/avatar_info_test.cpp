// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "avatar/saved_avatars.h"
#include "platform/prefs/pref_store.h"
#include "tests/avatar/editor_fixture.h"
#include "tests/support/store_lock.h"

namespace {

namespace C = AvatarCategory;
using edtest::EditorTest;

// These tests work the warning popup inside an editor opened on slot 3, and use a worn hat as the
// visible sign of whether a pending reset ran. Each one opens a message through the popup or an
// editor button, lets time run, answers it, and lets time run again before looking at the figure,
// the screen or the store. That order matters, because an answer takes effect only once the popup
// has finished closing. The save tests compare the popup's text with what the preference store
// really holds for the slot.
class AvatarInfoTest : public EditorTest {
protected:
    // The save tests read AvatarSlotKey(3) and sSaveData[3], so this number and theirs must change
    // together.
    void SetUp() override { Open(3); }
    void WearHat() {
        // OnClickItem gets only an index, so the category has to be opened first to decide which
        // list the 1 refers to.
        editor->OnClickCategory(C::Hat);
        editor->OnClickItem(1);
    }
    bool HatWorn() { return editor->Figure().IsWorn(C::Hat); }
};

TEST_F(AvatarInfoTest, AcceptedResetRunsOnlyAfterTheCloseHasHiddenTheWindow) {
    WearHat();
    info->Warning(0);
    EXPECT_TRUE(Singleton::instance->bShowInfoPopup);
    EXPECT_TRUE(info->GO_ButtonAccept->activeSelf() && info->GO_ButtonCancel->activeSelf());
    EXPECT_FALSE(info->GO_ButtonOkay->activeSelf() || info->GO_ButtonDeleteAvatar->activeSelf());
    Seconds(0.5f);
    info->OnClickWarning();
    // The close is sampled twice: at 0.2 s the hat must still be on, and at 0.2 + 0.4 = 0.6 s the
    // popup must be hidden and the reset done.
    Seconds(0.2f);
    EXPECT_TRUE(HatWorn()) << "still closing";
    Seconds(0.4f);
    EXPECT_FALSE(info->node()->activeSelf());
    EXPECT_FALSE(HatWorn());
    EXPECT_FALSE(info->Asking());
    EXPECT_FALSE(Singleton::instance->bShowInfoPopup);
}

TEST_F(AvatarInfoTest, CancelBackAndRefusalsRunNoPendingAction) {
    struct Case { const char* name; void (*close)(EditorTest&, AInfoController&); };
    auto back = +[](EditorTest& t, AInfoController&) { t.engine->input().backKey(); };
    auto cancel = +[](EditorTest&, AInfoController& i) { i.OnClickClose(); };
    for (Case c : {Case{"cancel", cancel}, Case{"back", back}}) {
        // Both cases run in one editor, so the second pass clicks a hat that is already worn and
        // still expects it on afterwards.
        WearHat();
        info->Warning(0);
        Seconds(0.5f);
        c.close(*this, *info);
        Seconds(0.6f);
        EXPECT_FALSE(info->node()->activeSelf()) << c.name;
        EXPECT_TRUE(HatWorn()) << c.name;
    }
    // A refusal replaces a pending confirmation: closing it runs nothing.
    info->Warning(1);
    // Face cannot be taken off, so Delete is refused here, and that message takes the place of the
    // question opened by Warning(1).
    editor->OnClickCategory(C::Face);
    editor->OnClickDelete();
    Seconds(0.5f);
    info->OnClickClose();
    EXPECT_FALSE(info->Asking());
    Seconds(0.6f);
    // The screen is checked again two frames later, so a screen change that was only queued by the
    // close would also be noticed.
    EXPECT_EQ(engine->screens().activeName(), "05.Avatar");
    Frames(2);
    EXPECT_EQ(engine->screens().activeName(), "05.Avatar");
}

TEST_F(AvatarInfoTest, SaveWritesTheSlotBeforeTheResultAndClosingGoesToTheScene) {
    WearHat();
    editor->OnClickScene();
    EXPECT_TRUE(info->GO_ButtonDeleteAvatar->activeSelf());
    // "empty" is also the fallback, so this holds for a missing key as well as for a slot marked
    // free.
    EXPECT_EQ(engine->prefs().getString(AvatarSlotKey(3), "empty"), "empty");
    Seconds(0.5f);
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "Avatar Saved.");
    // Read back while the result message is still open, which proves the write does not wait for
    // the close.
    auto r = ASaveDataFromBase64(engine->prefs().getString(AvatarSlotKey(3), "empty"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r->sHat, editor->AD_Data[C::Hat].Llist[1].sCode);
    EXPECT_TRUE(info->bGoScene);
    EXPECT_TRUE(info->GO_ButtonOkay->activeSelf());
    EXPECT_FALSE(info->GO_ButtonDeleteAvatar->activeSelf());
    info->OnClickClose();
    Seconds(0.6f);
    EXPECT_EQ(Singleton::instance->GetLoadState(), 1);
    EXPECT_TRUE(pwtest::runUntilScreen(*engine, "04.Scene", 10));
}

using pwtest::StoreLock;

TEST_F(AvatarInfoTest, AFailedSaveIsToldAsAFailureAndKeepsThePlayerAndTheSlot) {
    WearHat();
    editor->OnClickScene();
    Seconds(0.5f);
    // Taken only after the question is open, so the save itself is the write that meets the locked
    // file.
    StoreLock lock(engine->prefs().file());
    // Without the lock the save would succeed and the checks below would be about the wrong case.
    ASSERT_TRUE(lock.held());
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "The Avatar could not be saved.\n\nPlease try again.");
    EXPECT_FALSE(info->bGoScene);
    EXPECT_TRUE(info->GO_ButtonOkay->activeSelf());
    EXPECT_EQ(editor->BF_SaveLoad.sSaveData[3], "empty");
    lock.release();
    // A later write of something else must not carry the failed avatar with it.
    Singleton::instance->SetATutorial(false);
    EXPECT_EQ(engine->prefs().getString(AvatarSlotKey(3), "empty"), "empty");

    info->OnClickClose();
    // Longer than the 0.6 s the other tests allow for a close, so a late move to the scene would
    // show.
    Seconds(1.0f);
    EXPECT_EQ(engine->screens().activeName(), "05.Avatar");
    EXPECT_TRUE(HatWorn());
    // She tries again, and now it is saved.
    editor->OnClickScene();
    Seconds(0.5f);
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "Avatar Saved.");
    EXPECT_NE(engine->prefs().getString(AvatarSlotKey(3), "empty"), "empty");
}

TEST_F(AvatarInfoTest, ASlotNumberOutOfRangeIsNotSaved) {
    // Slots count from 0, so the slot count itself is the first index past the end.
    editor->BF_SaveLoad.iEditIndex = kAvatarSlotCount;
    editor->OnClickScene();
    Seconds(0.5f);
    info->OnClickSaveAvatar(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "The Avatar could not be saved.\n\nPlease try again.");
    EXPECT_FALSE(engine->prefs().has(AvatarSlotKey(kAvatarSlotCount)));
}

TEST_F(AvatarInfoTest, NoMessageChangesTheGameTimeScale) {
    // A scale other than the usual 1 exposes a popup that sets the scale and then puts back 1. 0.5
    // is exact in a float, so the equality check below is exact too.
    engine->services().clock->setTimeScale(0.5f);
    // The plus turns each lambda into a plain function pointer. Every lambda has a type of its
    // own, and the braced list needs one common type to compile.
    for (auto show : {+[](AInfoController& i) { i.FailLayer(); }, +[](AInfoController& i) { i.Warning(0); },
                      +[](AInfoController& i) { i.GoScene(); }}) {
        show(*info);
        Seconds(0.5f);
        info->OnClickClose();
        Seconds(1.2f);
        EXPECT_FALSE(info->node()->activeSelf());
        EXPECT_EQ(engine->services().clock->timeScale(), 0.5f);
    }
}

} // namespace
