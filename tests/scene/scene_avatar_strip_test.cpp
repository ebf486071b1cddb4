// SPDX-License-Identifier: MIT
#include <fstream>

#include <gtest/gtest.h>

#include "avatar/a_save_data.h"
#include "avatar/saved_avatars.h"
#include "core/message_table.h"
#include "core/setting_controller.h"
#include "help/s_tutorial_controller.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "scene/avatar_strip_rules.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace C = SceneCategory;
using scenetest::SceneTest;

// A page holds three slots, so the page is the slot divided by 3 and its first slot is the page
// times 3: slot 4 gives page 1, starting at 3. Slots outside the range are clamped, -5 to page 0
// and 5000 to the last page, 998, which shows 2994 to 2996.
TEST(AvatarStripRules, PagesShowThreeSlotsAroundTheCurrentOne) {
    struct Case { int d, page, first; } cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 1, 3}, {4, 1, 3}, {2996, 998, 2994},
                                                   {-5, 0, 0}, {5000, 998, 2994}};
    for (const Case& c : cases) {
        AvatarStrip::Page p = AvatarStrip::PageOfSlot(c.d);
        EXPECT_EQ(p.iPage, c.page) << c.d;
        EXPECT_EQ(p.slots[0], c.first) << c.d;
        EXPECT_EQ(p.slots[2], c.first + 2) << c.d;
    }
}

TEST(AvatarStripRules, LabelsGroupDigitsAndThePageFieldTakesOnly1To999) {
    // Labels count from 1 while slots count from 0, and thousands get a comma: slot 999 reads
    // "1,000".
    EXPECT_EQ(AvatarStrip::SlotLabel(6), "7");
    EXPECT_EQ(AvatarStrip::SlotLabel(998), "999");
    EXPECT_EQ(AvatarStrip::SlotLabel(999), "1,000");
    EXPECT_EQ(AvatarStrip::SlotLabel(1233), "1,234");
    EXPECT_EQ(AvatarStrip::SlotLabel(2996), "2,997");
    // A want of 0 stands for a refused text. The whole text must be a number from 1 to 999, so a
    // trailing letter, a leading blank, a sign and a number too long for an int are refused.
    struct Case { const char* text; int want; } cases[] = {
        {"1", 1}, {"999", 999}, {"42", 42}, {"", 0}, {"0", 0}, {"1000", 0}, {"abc", 0}, {"12a", 0},
        {"-3", 0}, {"9999999999", 0}, {" 5", 0}};
    for (const Case& c : cases) EXPECT_EQ(AvatarStrip::ParsePageNumber(c.text).value_or(0), c.want) << c.text;
}

// Each avatar owns a band of 100 sorting orders. The last two digits are its layer and stay, while
// the hundreds become its new index: 237 at index 1 gives 37 + 100 = 137, and 3023 at index 2
// gives 23 + 200 = 223.
TEST(AvatarStripRules, RenumberingKeepsTheLayerOrderInsideTheAvatarsBand) {
    EXPECT_EQ(AvatarStrip::RenumberedOrder(37, 0), 37);
    EXPECT_EQ(AvatarStrip::RenumberedOrder(237, 1), 137);
    EXPECT_EQ(AvatarStrip::RenumberedOrder(3023, 2), 223);
}

TEST(SceneRules, GalleryPermissionIsAskedOnTheAppStoreAndOnAndroidUpTo32) {
    // The rows fix the edges: sdk 32 still asks and 33 does not, market 2 asks although its sdk is
    // 0, and a permission already granted is not asked for again.
    struct Case { int market, sdk; bool granted, ask; } cases[] = {
        {2, 0, false, true}, {2, 0, true, false}, {0, 32, false, true}, {0, 33, false, false},
        {1, 28, false, true}, {0, 0, false, false}, {0, 30, true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SceneController::ShouldRequestGalleryPermission(c.market, c.sdk, c.granted), c.ask)
            << c.market << " " << c.sdk << " " << c.granted;
}

// Market 2 names the album. For market 0 the answer changes between sdk 28 (folders) and 29
// (Pictures), and the last argument, true for the desktop, overrides both.
TEST(SceneRules, TutorialLastPageNamesWhereCapturesGo) {
    EXPECT_STREQ(STutorialController::StorageText(2, 30, false), "STutorial8Text2Album");
    EXPECT_STREQ(STutorialController::StorageText(0, 29, false), "STutorial8Text2Pictures");
    EXPECT_STREQ(STutorialController::StorageText(0, 28, false), "STutorial8Text2Folders");
    EXPECT_STREQ(STutorialController::StorageText(1, 0, false), "STutorial8Text2Folders");
    // On the desktop the folders, whatever the flavour: the album is a phone's.
    for (int market : {0, 1, 2}) EXPECT_STREQ(STutorialController::StorageText(market, 30, true), "STutorial8Text2Folders");
}

using scenetest::SavedGirl;

// Adds to the scene fixture a way to open the editor on chosen saved avatars, and helpers to close
// a message and to read the sorting orders of a placed avatar.
class SceneAvatarTest : public SceneTest {
protected:
    /// Stores avatars in the first slots (null: a damaged text) and opens the editor again.
    void Reopen(std::vector<const char*> slots) {
        // Writes just the slots it is given, so Reopen({}) leaves the store as the test prepared
        // it and simply opens the screen again.
        for (std::size_t n = 0; n < slots.size(); ++n)
            engine->prefs().setString("AvatarData" + std::to_string(n),
                                      slots[n] ? ASaveDataToBase64(SavedGirl(slots[n])) : std::string("not base64 at all!"));
        ASSERT_TRUE(engine->prefs().flush());
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
        Frames(2);
        // The fixture's pointers must be taken anew, so that the tests talk to the controllers of
        // the screen just opened.
        scene = Find<SceneController>();
        info = Find<SInfoController>();
        // A failed ASSERT in a helper leaves the helper only; the calling test goes on after it.
        ASSERT_TRUE(scene && info);
    }
    void CloseMessage() {
        info->OnClickClose();
        Seconds(0.6f);
    }
    std::vector<int> Orders(const pw::Node* avatar) {
        std::vector<int> out;
        // Nodes without a picture or sprite are left out, as they have no drawing order to
        // compare. The const_cast lets visit walk the tree; nothing is changed on the way.
        const_cast<pw::Node*>(avatar)->visit([&](pw::Node& n) { if (n.picture() && n.picture()->sprite) out.push_back(n.picture()->order); });
        return out;
    }
};

TEST_F(SceneAvatarTest, StripShowsUsedEmptyAndDamagedSlotsAndNeverFreesTheDamagedOne) {
    Reopen({"I001", nullptr});
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_AvatarImg0")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_AvatarEditButton0")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_DamagedImg1")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_AvatarImg1")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_EmptyImg1")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_EmptyImg2")->activeSelf());
    // A free slot has nothing to delete, so its delete button is hidden.
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_AvatarDeleteButton2")->activeSelf());
    EXPECT_EQ(pwtest::findNode(*engine, "Txt_Data2")->label()->text, "3");
    // Placing the damaged one is refused; its text stays as it was.
    scene->OnClickAvatarSlot(1);
    Frames(1);
    EXPECT_TRUE(scene->GetListAvatar().empty());
    // rfind with position 0 can match at the very start only, so this is a "starts with" check.
    // Slot 1 is named "2" to the player.
    EXPECT_EQ(info->Txt_Info->label()->text.rfind("2 : This saved Avatar is damaged", 0), 0u) << info->Txt_Info->label()->text;
    EXPECT_EQ(engine->prefs().getString("AvatarData1", ""), "not base64 at all!");
    CloseMessage();
    // Paging away and back reads it again without touching it.
    scene->OnClickNextAvatar();
    scene->OnClickBeforeAvatar();
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_DamagedImg1")->activeSelf());
    // The stored text must survive both the refused placing and the second reading, so that
    // showing a damaged slot never overwrites it.
    EXPECT_EQ(engine->prefs().getString("AvatarData1", ""), "not base64 at all!");
}

TEST_F(SceneAvatarTest, SlotsAreReadWhenShownAndADeletedOneIsReadAgain) {
    // Slot texts of every kind, read only when their page shows them.
    engine->prefs().setString("AvatarData2994", ASaveDataToBase64(SavedGirl("I002")));
    // Slots 2994 to 2996 make up the last page. They hold an avatar, an empty text and an integer,
    // and none of them is on the first page that Reopen shows.
    engine->prefs().setString("AvatarData2995", "");
    engine->prefs().setInt("AvatarData2996", 7);
    Reopen({});
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_EmptyImg0")->activeSelf());
    // The field counts pages from 1, so 999 opens page index 998 and slot 2994 lands at position 0
    // of the strip.
    pw::setFieldText(*pwtest::findNode(*engine, "GO_InputField"), "999");
    scene->CallbackSearchPage();
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_AvatarImg0")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_DamagedImg1")->activeSelf());   // an empty text is not a free slot
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_EmptyImg2")->activeSelf());     // a number is no avatar text
    // The default "x" tells a missing key from a stored empty text: getting "" back means the key
    // is still there.
    EXPECT_EQ(engine->prefs().getString("AvatarData2995", "x"), "");
    // The argument is the position on the shown page, not the slot number; position 0 here is slot
    // 2994.
    scene->OnClickAvatarSlot(0);
    EXPECT_EQ(scene->GetListAvatar().size(), 1u);
    // Deleting forgets what was read: the position shows the free slot.
    scene->OnClickAvatarDelete(0);
    Frames(1);
    info->OnClickAvatarDelete();
    // The deletion runs only after the question window is hidden, so the store must not be checked
    // before this wait.
    Seconds(0.6f);
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_EmptyImg0")->activeSelf());
    // A freed slot keeps its key and holds the word "empty", which is not the same as the empty
    // text of slot 2995.
    EXPECT_EQ(engine->prefs().getString("AvatarData2994", ""), "empty");
}

TEST_F(SceneAvatarTest, AnOversizedSlotIsDamagedAndKeptAsItIs) {
    // Longer than any avatar: shown damaged, refused, and left for the player to delete.
    const std::string huge(kAvatarSlotTextLimit + 1, 'A');
    // One character over the limit, the smallest size that must be refused.
    engine->prefs().setString("AvatarData0", huge);
    Reopen({});
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_DamagedImg0")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_AvatarImg0")->activeSelf());
    // Unlike a free slot, a damaged one offers its delete button, since that is the player's way
    // to get rid of it.
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_AvatarDeleteButton0")->activeSelf());
    scene->OnClickAvatarSlot(0);
    Frames(1);
    EXPECT_TRUE(scene->GetListAvatar().empty());
    EXPECT_EQ(info->Txt_Info->label()->text.rfind("1 : This saved Avatar is damaged", 0), 0u) << info->Txt_Info->label()->text;
    // Comparing the size is enough to see that the text was neither cut nor replaced; a missing
    // key would give 0.
    EXPECT_EQ(engine->prefs().stringSize("AvatarData0").value_or(0), huge.size());
}

TEST_F(SceneAvatarTest, FiveCopiesAreRenumberedAndDeletingTheFirstMovesTheOthersDown) {
    Reopen({"I001", "I002", "I003"});
    // The mirror switch applies to avatars placed while it is on. It is on for the first and
    // turned off again before the other two.
    scene->OnClickMirror();
    scene->OnClickAvatarSlot(0);
    scene->OnClickMirror();
    scene->OnClickAvatarSlot(1);
    scene->OnClickAvatarSlot(2);
    Frames(1);
    const PlacedList& list = scene->GetListAvatar();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_TRUE(scene->GetListMAvatar(0));
    EXPECT_FALSE(scene->GetListMAvatar(1));
    // The flip is an x scale of -1 on the outer node. The figure inside keeps its scale, which the
    // next check compares with an unmirrored copy.
    EXPECT_EQ(list[0].get()->localScale().x, -1);
    EXPECT_EQ(list[0].get()->child(0)->localScale().x, list[1].get()->child(0)->localScale().x) << "the figure keeps its own scale";
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].get()->name(), "Image_Avatar" + std::to_string(i));
        // Name, depth and sorting band all follow the index in the list, so the later avatar is
        // drawn over the earlier ones.
        EXPECT_EQ(list[i].get()->localPosition().z, float(i));
        EXPECT_EQ(list[i].get()->child(0)->name(), "Avatar" + std::to_string(i));
        for (int o : Orders(list[i].get())) {
            EXPECT_GE(o, 100 * int(i));
            EXPECT_LT(o, 100 * int(i) + 100);
        }
    }
    ASSERT_TRUE(list[2].avatar);
    EXPECT_EQ(list[2].avatar->sShirt, std::string("I003"));
    // The first one goes (as the trash would delete it): the others take its place.
    pw::Node* first = list[0].get();
    // The order matters: the drag names the avatar, DeleteIcon(true) marks it as held over the
    // trash, and the end of the drag carries out the deletion.
    scene->DragAvatarBegin(first);
    scene->DeleteIcon(true);
    scene->DragAvatarEnd(first);
    Frames(1);
    ASSERT_EQ(scene->GetListAvatar().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Fetched again after the deletion, because the entries have moved down and the old first
        // node must not be used.
        const pw::Node* a = scene->GetListAvatar()[i].get();
        EXPECT_EQ(a->name(), "Image_Avatar" + std::to_string(i));
        EXPECT_EQ(a->localPosition().z, float(i));
        for (int o : Orders(a)) {
            EXPECT_GE(o, 100 * int(i));
            EXPECT_LT(o, 100 * int(i) + 100);
        }
    }
    // The saved data and the mirror flags must shift together with the nodes: index 0 now
    // describes I002, which was placed unmirrored.
    EXPECT_EQ(scene->GetListAvatarInfo()[0].sShirt, std::string("I002"));
    EXPECT_FALSE(scene->GetListMAvatar(0));
    // Five in all; the sixth is refused and adds nothing.
    scene->OnClickAvatarSlot(0);
    scene->OnClickAvatarSlot(0);
    scene->OnClickAvatarSlot(0);
    // Two were left and three were added. They all come from slot 0, as one saved avatar may be
    // placed more than once.
    EXPECT_EQ(scene->GetListAvatar().size(), 5u);
    scene->OnClickAvatarSlot(0);
    Frames(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "Avatar max limit reached. : 5");
    EXPECT_EQ(scene->GetListAvatar().size(), 5u);
}

TEST_F(SceneAvatarTest, DeletingASlotFreesItButKeepsThePlacedCopy) {
    Reopen({"I001"});
    // Kept for comparison, so that the test can tell "not deleted yet" from "deleted" after the
    // player confirms.
    const std::string stored = engine->prefs().getString("AvatarData0", "");
    scene->OnClickAvatarSlot(0);
    scene->OnClickAvatarDelete(0);
    Frames(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "1 : Do you wish to delete the Avatar?");
    EXPECT_TRUE(info->GO_ButtonAvatarDelete->activeSelf());
    info->OnClickAvatarDelete();
    Frames(1);
    EXPECT_EQ(engine->prefs().getString("AvatarData0", ""), stored) << "nothing runs before the window is hidden";
    Seconds(0.6f);
    EXPECT_EQ(engine->prefs().getString("AvatarData0", ""), "empty");
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_EmptyImg0")->activeSelf());
    // The placed avatar does not depend on its slot any more, so freeing the slot leaves it in the
    // scene.
    EXPECT_EQ(scene->GetListAvatar().size(), 1u);
}

/// The game on a data folder it cannot write: a file stands where the folder should be.
class SceneNoStoreTest : public SceneAvatarTest {
protected:
    // The stream is a temporary, so the file is written and closed before the path is returned. A
    // regular file at that path keeps a folder from being made or used there.
    std::filesystem::path DataPath() override {
        std::filesystem::path blocked = data.path() / "data";
        std::ofstream(blocked) << "a file where the data folder should be";
        return blocked;
    }
};

TEST_F(SceneNoStoreTest, ADeletionThatCannotBeWrittenKeepsTheGirlAndSaysSo) {
    const std::string girl = ASaveDataToBase64(SavedGirl("I001"));
    engine->prefs().setString("AvatarData0", girl);
    // Opened directly instead of through Reopen, which asserts that the store can be flushed; here
    // that is just what must fail.
    ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
    Frames(2);
    scene = Find<SceneController>();
    info = Find<SInfoController>();
    ASSERT_TRUE(scene && info);
    ASSERT_TRUE(pwtest::findNode(*engine, "GO_AvatarImg0")->activeSelf());
    scene->OnClickAvatarDelete(0);
    Frames(1);
    info->OnClickAvatarDelete();
    Seconds(0.6f);
    EXPECT_EQ(info->Txt_Info->label()->text, "1 : The Avatar could not be deleted.\n\nPlease try again.");
    EXPECT_TRUE(info->GO_ButtonOkay->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_AvatarImg0")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_EmptyImg0")->activeSelf());
    // After the failed write the slot must read as the girl again, in step with the strip that
    // still shows her.
    EXPECT_EQ(engine->prefs().getString("AvatarData0", ""), girl);
}

TEST_F(SceneAvatarTest, StoredAvatarsAreDrawnAtTheirPlaceWithTheirFlip) {
    // The flag goes in before the avatar it belongs to. Only one is added for two avatars, and the
    // second comes out unmirrored.
    scene->AddListMAvatar(true);
    scene->LoadAvatar(SavedGirl("I002"), 120, -40);
    scene->LoadAvatar(SavedGirl("I003"), -100, 10);
    // Gives the loaded avatars their names by index, which the checks below look for.
    scene->ChangeAvatarName();
    Frames(1);
    const PlacedList& list = scene->GetListAvatar();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].bMirror);
    EXPECT_FALSE(list[1].bMirror);
    EXPECT_EQ(list[0].get()->localScale().x, -1);
    EXPECT_EQ(list[0].get()->localPosition().x, 120);
    EXPECT_EQ(list[1].get()->name(), "Image_Avatar1");
    EXPECT_EQ(list[1].get()->child(0)->name(), "Avatar1");
    EXPECT_EQ(list[1].get()->tag(), "Avatar");
}

TEST_F(SceneAvatarTest, FoldStatesIgnoreTapsDuringTheMoveAndResetUnfolds) {
    // Taken before the first fold, so the positions below are checked as offsets from where the
    // layout put the menu.
    float y = pwtest::findNode(*engine, "GO_MenuCategory")->localPosition().y;
    scene->OnClickToggleMenu();
    // The states seen here are 2 while folding, 0 folded, 3 while unfolding and 1 unfolded.
    EXPECT_EQ(scene->GetMenuClothes(), 2);
    scene->OnClickToggleMenu();   // within the move: ignored
    // At 0.3 s the move is still going and at 0.6 s it has ended. A second tap that counted would
    // have left another state or position.
    Seconds(0.3f);
    EXPECT_EQ(scene->GetMenuClothes(), 2);
    Seconds(0.3f);
    EXPECT_EQ(scene->GetMenuClothes(), 0);
    EXPECT_FLOAT_EQ(pwtest::findNode(*engine, "GO_MenuCategory")->localPosition().y, y - 268);
    EXPECT_FLOAT_EQ(pwtest::findNode(*engine, "GO_AvatarLayer")->localPosition().y, 80);
    EXPECT_EQ(pwtest::findNode(*engine, "GO_ButtonToggle")->picture()->name(), "075");
    scene->OnClickCategory(C::Pet);
    // Init on a folded menu starts the unfolding and goes back to the Avatar tab, although Pet was
    // chosen just before.
    scene->Init();
    EXPECT_EQ(scene->GetMenuClothes(), 3);
    Seconds(0.6f);
    EXPECT_EQ(scene->GetMenuClothes(), 1);
    EXPECT_FLOAT_EQ(pwtest::findNode(*engine, "GO_MenuCategory")->localPosition().y, y);
    EXPECT_FLOAT_EQ(pwtest::findNode(*engine, "GO_ObjectLayer")->localPosition().y, 190);
    EXPECT_EQ(pwtest::findNode(*engine, "GO_ButtonToggle")->picture()->name(), "074");
    EXPECT_EQ(scene->GetCurrentCategory(), C::Avatar);
    EXPECT_EQ(pwtest::findNode(*engine, "Img_Category0")->picture()->name(), "043");
    EXPECT_EQ(pwtest::findNode(*engine, "Img_Category2")->picture()->name(), "046");
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_Category_Avatar")->activeSelf());
}

TEST_F(SceneAvatarTest, DeleteAllClearsOnlyTheCurrentCategoryAfterTheWindowIsHidden) {
    Place(C::Etc, 1, 2);
    Place(C::Pet, 1);
    scene->OnClickCategory(C::Etc);
    scene->OnClickDelete();
    Frames(1);
    EXPECT_EQ(info->Txt_Info->label()->text, "Are you sure you want to delete all miscellaneous items?");
    info->OnClickDeleteAllItems();
    Frames(2);
    // Two frames after the confirmation both items are still there, as the deletion waits for the
    // window to be hidden.
    EXPECT_EQ(scene->GetListEtc().size(), 2u);
    Seconds(0.6f);
    EXPECT_TRUE(scene->GetListEtc().empty());
    // The pet shows that the deletion kept to the category open at the time.
    EXPECT_EQ(scene->GetListPet().size(), 1u);
    scene->OnClickCategory(C::Background);
    EXPECT_EQ(pwtest::findNode(*engine, "GO_ButtonDelete")->picture()->name(), "069");
    scene->OnClickDelete();
    // The background cannot be cleared this way, so a message appears in place of the question.
    EXPECT_EQ(info->Txt_Info->label()->text, "You can't delete this category.");
}

TEST_F(SceneAvatarTest, StoredCodesFindTheirEntryAndALostCodeTheFirst) {
    // Categories count from 1 and the data list from 0, hence the - 1.
    const auto& etc = scene->GetSceneData()[C::Etc - 1].Llist;
    ASSERT_GT(etc.size(), 7u);
    EXPECT_EQ(scene->FindSceneEntry(C::Etc, etc[7].sCode), 7);
    // A code that is not in the list falls back to entry 0, and so does the Avatar category with
    // any code.
    EXPECT_EQ(scene->FindSceneEntry(C::Etc, "B9990"), 0);
    EXPECT_EQ(scene->FindSceneEntry(C::Avatar, "anything"), 0);
    const auto& bubbles = scene->GetSceneData()[C::SpeechBubble - 1].Llist;
    EXPECT_EQ(scene->FindSceneEntry(C::SpeechBubble, bubbles[2].sCode), 2);
}

TEST_F(SceneAvatarTest, ASecondTapOnTheCurrentTabScrollsItsGridBack) {
    scene->OnClickCategory(C::Pet);
    Frames(1);
    pw::Node* grid = pwtest::findNode(*engine, "GO_Category" + std::to_string(C::Pet - 1 + 1));
    // Starts away from the beginning, so that the scroll back has a distance to cover.
    pw::setScrollNormalized(*grid, {0.6f, 0});
    scene->OnClickCategory(C::Pet);
    // Seen part way at 0.1 s, the position must lie between 0 and 0.6: the grid glides back and
    // does not jump. By 0.3 s it has to be exactly at 0.
    Seconds(0.1f);
    float mid = pw::scrollNormalized(*grid).x;
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, 0.6f);
    Seconds(0.2f);
    EXPECT_EQ(pw::scrollNormalized(*grid).x, 0.f);
    EXPECT_EQ(scene->GetCurrentCategory(), C::Pet);
    // The Avatar tab a second time changes nothing.
    scene->OnClickCategory(C::Avatar);
    scene->OnClickCategory(C::Avatar);
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_Category_Avatar")->activeSelf());
}

TEST_F(SceneAvatarTest, MenuWindowsPauseTheGameAndClosingRunsItAgain) {
    // Takes one window through its full round: menu open and banner hidden, window open with the
    // menu closed and game time stopped, then the back key, after which time runs and the banner
    // is back. The three windows run in turn, so each has to restore that state for the next.
    auto check = [this](const char* name, pw::Node* window, void (*open)(SceneController&)) {
        scene->OnClickMenu();
        EXPECT_FALSE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf()) << name;
        open(*scene);
        Seconds(0.4f);
        EXPECT_TRUE(window->activeSelf()) << name;
        EXPECT_FALSE(scene->GetMenu()) << name;
        EXPECT_EQ(engine->clock().timeScale(), 0.f) << name;
        engine->input().backKey();
        Seconds(0.6f);
        EXPECT_FALSE(window->activeSelf()) << name;
        EXPECT_EQ(engine->clock().timeScale(), 1.f) << name;
        EXPECT_TRUE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf()) << name;
    };
    check("settings", pwtest::findNode(*engine, "GO_WindowSetting"), [](SceneController& s) { s.OnClickSetting(); });
    check("tutorial", pwtest::findNode(*engine, "GO_WindowTutorial"), [](SceneController& s) { s.OnClickTutorial(); });
    check("more games", pwtest::findNode(*engine, "GO_WindowMoreApps"), [](SceneController& s) { s.OnClickMoreApps(); });
}

TEST_F(SceneAvatarTest, TheMenuSpeaksALanguageChosenInTheSettingsWindowTheNextTimeItOpens) {
    scene->OnClickMenu();
    EXPECT_EQ(pwtest::findNode(*engine, "Txt_Exit")->label()->text, "Leave Game");
    scene->OnClickSetting();
    Seconds(0.4f);
    auto* settings = Find<SettingController>();
    ASSERT_TRUE(settings);
    pw::selectDropdown(*settings->D_Language, 6, true);   // German
    engine->input().backKey();
    Seconds(0.6f);
    // The menu takes its texts when it opens, so it has to be opened again to show the new
    // language.
    scene->OnClickMenu();
    const char* labels[] = {"Txt_Init", "Txt_SaveLoad", "Txt_Settings", "Txt_Tutorial", "Txt_MoreApps", "Txt_Exit"};
    // Runs parallel to labels: the text with the id at index i belongs on the label at index i.
    const char* ids[] = {"MenuReset", "MenuSaveLoad", "MenuSetting", "MenuTutorial", "MenuMoreGames", "MenuLeaveGame"};
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(pwtest::findNode(*engine, labels[i])->label()->text, MessageTable::Text(engine->resources(), ids[i], 6)) << ids[i];
    // Makes sure the German text differs from the English, so that the loop above cannot pass on
    // an unchanged menu.
    EXPECT_NE(pwtest::findNode(*engine, "Txt_Exit")->label()->text, "Leave Game");
}

TEST_F(SceneAvatarTest, ToolButtonsHideDuringAPressButTheStripControlsStay) {
    scene->ShowButton(false);
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_ButtonMenu")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_ButtonFullScreen")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_InputField")->activeSelf());
    ASSERT_TRUE(scene->StartFullScreen());
    // The same call reaches further in full screen: the page field, which stayed in the editor, is
    // now hidden too.
    scene->ShowButton(false);
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_InputField")->activeSelf());
    scene->HideBanner();
    // A request to show the banner must be ignored while the full-screen view is on.
    scene->ShowBanner();
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf()) << "no banner over the full-screen view";
    // Back leaves the full-screen view, except while a picture or movie is being taken.
    int cancelled = 0;
    scene->SetCancelFullScreen([&] { ++cancelled; });
    scene->SetTakingPicture(true);
    // With a capture running the back key must not reach the cancel callback, so the count stays
    // 0.
    engine->input().backKey();
    Frames(1);
    EXPECT_EQ(cancelled, 0);
    scene->SetTakingPicture(false);
    engine->input().backKey();
    Frames(1);
    EXPECT_EQ(cancelled, 1);
    // The callback refers to the local counter, so it is taken out before the counter goes out of
    // scope.
    scene->SetCancelFullScreen(nullptr);
    ASSERT_TRUE(scene->EndFullScreen());
    scene->ShowEditorControls();
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_InputField")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_ButtonMenu")->activeSelf());
}

} // namespace
