// SPDX-License-Identifier: MIT
// The save/load window in the running scene editor: a scene saved, the game started again and the
// scene loaded exactly as it was; the stored text; confirmations; titles; paging; damaged slots.

#include <algorithm>
#include <limits>

#include <sqlite3.h>

#include "catalogue/resource_paths.h"
#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "storage/record_layout.h"
#include "storage/scene_slots.h"
#include "storage/thumbnail.h"
#include "tests/storage/save_load_fixture.h"

namespace storagetest {
namespace {

/// A scene with two girls (one flipped), items, pets, bubbles with typed text, letters and a
/// background, at whole-number positions.
void Compose(SaveLoadTest& t) {
    // Builds the scene through the editor's own clicks. An ASSERT in here leaves only this
    // function, so a caller has to check HasFailure before going on.
    SceneController& s = *t.scene;
    if (s.GetCurrentCategory() != SceneCategory::Avatar) s.OnClickCategory(SceneCategory::Avatar);
    s.OnClickAvatarSlot(0);
    // Clicking flips the toggle, so each click is guarded by the state wanted. The toggle is
    // switched on between the two girls and affects what is placed after it: girl 0 stays
    // unflipped and girl 1 is flipped.
    if (s.GetMirrorToggle() != true) s.OnClickMirror();
    s.OnClickAvatarSlot(1);
    if (s.GetMirrorToggle() != false) s.OnClickMirror();
    t.Frames(1);
    ASSERT_EQ(s.GetListAvatar().size(), 2u);
    // Positions are whole numbers because a record stores them as Int32; a fraction would be lost
    // on saving and show up as a difference between the dumps. Only x and y move here, z is read
    // back and kept.
    s.GetListAvatar()[1].get()->setLocalPosition({-120, 40, s.GetListAvatar()[1].get()->localPosition().z});
    t.Place(SceneCategory::Etc, 3)->setLocalPosition({100, 200, 0});
    // On for the second item alone, then off again, so the flip flags of the items must come back
    // as false, true, false in the right order.
    if (s.GetMirrorToggle() != true) s.OnClickMirror();
    t.Place(SceneCategory::Etc, 5)->setLocalPosition({-50, -80, 0});   // depth values come back with the renaming below
    if (s.GetMirrorToggle() != false) s.OnClickMirror();
    t.Place(SceneCategory::Etc, 3);
    pw::Node* pet = t.Place(SceneCategory::Pet, 2);
    pet->setLocalPosition({10, -300, pet->localPosition().z});
    t.Place(SceneCategory::Pet, 7);
    pw::Node* bubble = t.Place(SceneCategory::SpeechBubble, 1);
    // Mixes one-byte, three-byte and four-byte UTF-8 characters, so a text cut or recoded on its
    // way through the record would no longer match.
    pw::setFieldText(*bubble->find("IF_SpeechBubble"), "Hello, 세계 🌷");
    if (s.GetMirrorToggle() != true) s.OnClickMirror();
    pw::Node* second = t.Place(SceneCategory::SpeechBubble, 0);
    if (s.GetMirrorToggle() != false) s.OnClickMirror();
    pw::setFieldText(*second->find("IF_SpeechBubble"), "Pom!");
    second->setLocalPosition({150, 250, second->localPosition().z});
    t.Place(SceneCategory::Font, 2);
    pw::Node* letter = t.Place(SceneCategory::Font, 4);
    letter->setLocalPosition({-200, 300, letter->localPosition().z});
    s.ApplyBackground(7);
    s.LoadChangeItemsName(SceneCategory::Etc);   // the depth values follow the new positions' z
    t.Frames(2);
}

// Dumps the composed scene, saves it, starts again on the same data, loads the slot and compares
// the two dumps. The dump is taken before the window opens, so it also shows whether saving
// disturbed the scene.
TEST_F(SaveLoadTest, ASavedSceneComesBackExactlyAfterAFreshStart) {
    Compose(*this);
    ASSERT_FALSE(HasFailure());
    const nlohmann::json before = Dump();

    OpenWindow();
    GoToPage(2);
    slots->OnClickSave(1);   // slot 4: free, so no question
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(slots->GO_ScreenShot[1]->activeSelf());
    CloseWindow();
    EXPECT_EQ(Differences(before, Dump()), "") << "saving changes nothing on screen";

    scene->ClearDraft();   // left through the menu: the next start has no scene in progress
    // Start builds a new engine and looks up scene, info, slots and window again. Node or
    // controller pointers taken before this call must not be used after it.
    Start(false);
    ASSERT_FALSE(HasFailure());
    // An empty editor here proves that what appears later comes from the slot and not from a
    // draft.
    EXPECT_TRUE(scene->GetListEtc().empty());
    OpenWindow();
    // Pages count from 0 inside and from 1 on screen, three slots to a page. Slot 4 is on page
    // index 4 / 3 = 1 at position 4 % 3 = 1, and its label reads 4 + 1 = 5.
    EXPECT_EQ(slots->iCurrentPage, 1) << "the window reopens where the player saved";
    EXPECT_EQ(slots->Txt_Data[1]->label()->text, "5");
    EXPECT_TRUE(slots->GO_ScreenShot[1]->activeSelf());
    ASSERT_TRUE(slots->GO_ScreenShot[1]->picture()->sprite);
    EXPECT_EQ(slots->GO_ScreenShot[1]->picture()->sprite->w, 320);
    // The stored picture has 360 rows and the window leaves out 30 of them, hence 330.
    EXPECT_EQ(slots->GO_ScreenShot[1]->picture()->sprite->h, 330);
    slots->OnClickLoad(1);
    Seconds(0.5f);
    EXPECT_FALSE(slots->GO_SaveLoad->activeSelf());
    EXPECT_FALSE(scene->GetSaveLoad());

    const nlohmann::json after = Dump();
    EXPECT_EQ(Differences(before, after), "");
    EXPECT_EQ(scene->GetBackgroundIndex(), 7);
    ASSERT_EQ(scene->GetListAvatar().size(), 2u);
    EXPECT_FALSE(scene->GetListMAvatar(0));
    EXPECT_TRUE(scene->GetListMAvatar(1));
    // Compares the whole avatar record, so colours, mirror flags and layers are covered as well as
    // the parts that can be seen.
    EXPECT_EQ(scene->GetListAvatarInfo()[0], Girl("I002"));
    EXPECT_EQ(scene->GetListAvatarInfo()[1], Girl("I004"));
    ASSERT_EQ(scene->GetListEtc().size(), 3u);
    EXPECT_TRUE(scene->GetListMEtc(1));
    EXPECT_TRUE(scene->GetListMSpeechBubble(1));
}

// Saves a small scene and takes the stored text apart layer by layer: Base64, then the message,
// then its class with member names, types and array contents. Order and lengths are part of the
// format here, so a renamed, moved or resized member fails this test.
TEST_F(SaveLoadTest, StoredTextFollowsTheFieldTable) {
    SceneController& s = *scene;
    s.OnClickAvatarSlot(0);
    s.OnClickAvatarSlot(1);
    // The fractions tell truncation from the alternatives: 12.9 would round to 13, and -7.6 would
    // become -8 by rounding or by flooring, while truncation gives 12 and -7.
    Place(SceneCategory::Etc, 3)->setLocalPosition({12.9f, -7.6f, 0});
    Place(SceneCategory::Etc, 4);
    Place(SceneCategory::Etc, 5);
    OpenWindow();
    slots->OnClickSave(0);
    const std::string text = Stored(SceneDataKey(0));
    auto bytes = Base64Decode(text);
    ASSERT_TRUE(bytes) << bytes.error();
    auto message = ReadNrbf(*bytes);
    ASSERT_TRUE(message) << message.error();

    // The buffer's capacity: 256 doubled as needed; only zeros after MessageEnd.
    std::size_t capacity = bytes->size();
    EXPECT_GE(capacity, 256u);
    // A power of two has a single bit set, so clearing its lowest set bit leaves zero: 512 & 511
    // is 0, while 300 & 299 is 296.
    EXPECT_EQ(capacity & (capacity - 1), 0u) << capacity;
    EXPECT_TRUE(std::all_of(bytes->begin() + std::ptrdiff_t(message->length), bytes->end(), [](uint8_t b) { return b == 0; }));

    const NrbfNode& root = message->Root();
    const NrbfClass& cls = message->ClassOf(root);
    EXPECT_EQ(cls.name, "SSaveData");
    // The list is built in the order the members are stored, because it is compared with the
    // class's names as a sequence: 6 scalars first, then the avatar tables, then the 20 names of
    // objects, positions and flips.
    std::vector<std::string> names = {"iCountAvatar", "iCountEtc", "iCountPet", "iCountSpeechBubble", "iCountFont",
                                      "iBackgroundIndex"};
    for (auto n : kAvatarPartMembers) names.emplace_back(n);
    for (auto n : kAvatarColorMembers) names.emplace_back(n);
    for (auto n : kAvatarMirrorMembers) names.emplace_back(n);
    for (auto n : kAvatarLayerMembers) names.emplace_back(n);
    for (auto n : {"sEtc", "sPet", "sSpeechBubble", "sSpeechBubbleText", "sFont", "iAvatarX", "iEtcX", "iPetX",
                   "iSpeechBubbleX", "iFontX", "iAvatarY", "iEtcY", "iPetY", "iSpeechBubbleY", "iFontY", "bMAvatar",
                   "bMEtc", "bMPet", "bMSpeechBubble", "bMFont"})
        names.emplace_back(n);
    ASSERT_EQ(names.size(), 75u);
    EXPECT_EQ(cls.memberNames, names);
    // Member types as the table gives them: Int32 counts inline, string arrays, Int32 and Boolean arrays.
    ASSERT_TRUE(cls.typed);
    ASSERT_EQ(cls.memberTypes.size(), 75u);
    // The expected type follows from the place and first letter of a name: the first 6 are plain
    // Int32 values, then 's' means a string array, 'b' a Boolean array and anything else an Int32
    // array.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const NrbfMemberType& t = cls.memberTypes[i];
        const char first = names[i][0];
        if (i < 6) {
            EXPECT_EQ(t.binaryType, NrbfBinaryType::Primitive) << names[i];
            EXPECT_EQ(t.primitive, NrbfPrimitiveType::Int32) << names[i];
            EXPECT_TRUE(root.values[i].Is(NrbfPrimitiveType::Int32)) << names[i];
        } else if (first == 's') {
            EXPECT_EQ(t.binaryType, NrbfBinaryType::StringArray) << names[i];
        } else {
            EXPECT_EQ(t.binaryType, NrbfBinaryType::PrimitiveArray) << names[i];
            EXPECT_EQ(t.primitive, first == 'b' ? NrbfPrimitiveType::Boolean : NrbfPrimitiveType::Int32) << names[i];
        }
    }

    // Reads a scalar from the raw bits of its member. The cast to int32_t brings back the sign of
    // a negative value.
    auto int32 = [&](const char* name) { return int32_t(message->FindMember(root, name)->bits); };
    EXPECT_EQ(int32("iCountAvatar"), 2);
    EXPECT_EQ(int32("iCountEtc"), 3);
    EXPECT_EQ(int32("iCountPet"), 0);
    // A member that is an array holds only the index of a node, so the array itself is fetched
    // from the message's node list. The result of FindMember is used unchecked, so the name has to
    // be one of those compared above.
    auto array = [&](const char* name) -> const NrbfNode& { return message->nodes[message->FindMember(root, name)->node]; };
    for (std::size_t i = 6; i < names.size(); ++i) {
        const NrbfNode& a = array(names[i].c_str());
        ASSERT_EQ(a.kind, NrbfNode::Kind::Array) << names[i];
        // The first 6 names are counts and the background, and 75 - 6 - 20 = 49 avatar arrays
        // follow, so indexes 6 to 54 have one entry per girl. The avatar positions and flips come
        // later in the list and are picked by name.
        bool perAvatar = i < 55 || names[i] == "iAvatarX" || names[i] == "iAvatarY" || names[i] == "bMAvatar";
        EXPECT_EQ(a.values.size(), perAvatar ? 5u : 150u) << names[i];
    }
    // Truncated toward zero.
    EXPECT_EQ(int32_t(array("iEtcX").values[0].bits), 12);
    EXPECT_EQ(int32_t(array("iEtcY").values[0].bits), -7);
    // Entries past the counts stay null.
    EXPECT_TRUE(array("sEtc").values[3].IsNull());
    EXPECT_TRUE(array("sShirt").values[2].IsNull());
    EXPECT_EQ(message->nodes[array("sShirt").values[0].node].text, "I002");
    EXPECT_EQ(message->nodes[array("sShirt").values[1].node].text, "I004");
    // Saving does not flush lazily: the text is on disk now.
    EXPECT_FALSE(Prefs().hasPendingWrites());
    EXPECT_EQ(Prefs().getInt("CurrentSceneData", -1), 0);
}

// A save to a used slot and a delete only raise a question; the store changes when the message's
// own button is pressed. The test compares the stored text before and after each answer.
TEST_F(SaveLoadTest, OverwriteAsksFirstAndDeleteAsksEvenForAFreeSlot) {
    Place(SceneCategory::Pet, 1);
    OpenWindow();
    slots->OnClickSave(2);
    EXPECT_FALSE(MessageShown()) << "a free slot is saved at once";
    const std::string first = Stored(SceneDataKey(2));
    ASSERT_NE(first, "empty");

    // A second pet makes the new record differ from the first. Saving an unchanged scene could
    // produce the same text, and the comparison after the accepted overwrite would then prove
    // nothing.
    Place(SceneCategory::Pet, 2);
    slots->OnClickSave(2);
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), "There is a saved data.\n\nDo you want to overwrite it?");
    EXPECT_TRUE(info->GO_ButtonOverwrite->activeSelf());
    EXPECT_EQ(Stored(SceneDataKey(2)), first) << "nothing is written before the answer";
    Dismiss();
    EXPECT_EQ(Stored(SceneDataKey(2)), first) << "a cancelled overwrite keeps the slot";
    slots->OnClickSave(2);
    ASSERT_TRUE(MessageShown());
    Accept(&SInfoController::OnClickOverwrite);
    EXPECT_FALSE(MessageShown());
    EXPECT_NE(Stored(SceneDataKey(2)), first);
    EXPECT_TRUE(slots->GO_SaveLoad->activeSelf()) << "closing the message leaves the window open";

    // Cancelled delete keeps the slot; accepted delete frees it with its title and picture.
    slots->OnClickDelete(2);
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), "Are you sure you want to delete the data?");
    Dismiss();
    EXPECT_NE(Stored(SceneDataKey(2)), "empty");
    // Gives the slot a title first, so that the delete has one to clear.
    pw::setFieldText(*slots->IF_Title[2], "Zoo");
    slots->CallbackEnterTitle(2);
    slots->OnClickDelete(2);
    Accept(&SInfoController::OnClickDeleteSaveData);
    // The keys are given their free values and not removed: for a missing key, Stored would return
    // "<absent>".
    EXPECT_EQ(Stored(SceneDataKey(2)), "empty");
    EXPECT_EQ(Stored(SceneTitleKey(2)), "");
    EXPECT_EQ(Stored(SceneImageKey(2)), "");
    EXPECT_FALSE(slots->GO_ScreenShot[2]->activeSelf());
    EXPECT_EQ(slots->IF_Title[2]->inputField()->text, "");
    EXPECT_FALSE(Prefs().hasPendingWrites());

    // A free slot asks too, and loading it is refused with the window left open.
    slots->OnClickDelete(0);
    EXPECT_TRUE(MessageShown());
    Dismiss();
    slots->OnClickLoad(0);
    EXPECT_EQ(MessageText(), "There is no saved data.");
    Dismiss();
    EXPECT_TRUE(slots->GO_SaveLoad->activeSelf());
    // Both pets are still placed, so neither the delete nor the refused load touched the scene
    // being edited.
    EXPECT_EQ(scene->GetListPet().size(), 2u);
}

// Types titles, stores them by leaving the field and reads them back after a restart. It then puts
// titles straight into the store to see how the window shows text that was never typed.
TEST_F(SaveLoadTest, TitlesAreStoredAndShownAsTyped) {
    OpenWindow();
    const std::string emoji = "Zoo 🦁🐯 day 👩‍👧 ✨ «été» 日本";
    std::string long200;
    for (int i = 0; i < 199; ++i) long200 += char('a' + i % 26);
    long200 += "🌷";   // the 200th character
    // The limit counts characters, not bytes: 199 letters and one four-byte emoji make 200
    // characters in 203 bytes. A limit in bytes would cut this title short, and one that splits
    // the emoji would leave broken text.
    pw::typeIntoField(*slots->IF_Title[0], emoji);
    slots->CallbackEnterTitle(0);
    pw::typeIntoField(*slots->IF_Title[1], long200 + "xyz");   // the field stops at 200
    slots->CallbackEnterTitle(1);
    EXPECT_EQ(Stored(SceneTitleKey(0)), emoji);
    EXPECT_EQ(Stored(SceneTitleKey(1)), long200);
    EXPECT_FALSE(Prefs().hasPendingWrites());

    Start(false);
    OpenWindow();
    EXPECT_EQ(slots->IF_Title[0]->inputField()->text, emoji) << "a title on a free slot stays";
    EXPECT_EQ(slots->IF_Title[1]->inputField()->text, long200);
    // A stored title is shown whole even where typing would not go (a line break, say).
    Prefs().setString(SceneTitleKey(2), "two\nlines <b>not bold</b>");
    // The title was written behind the window's back, so the page is left and entered again to
    // make the window fill its fields anew.
    GoToPage(2);
    GoToPage(1);
    EXPECT_EQ(slots->IF_Title[2]->inputField()->text, "two\nlines <b>not bold</b>");
    // One that no field could have typed (a damaged store) shows its first 200 characters only.
    std::string huge;
    for (int i = 0; i < 100000; ++i) huge += "é";
    Prefs().setString(SceneTitleKey(2), huge);
    GoToPage(2);
    GoToPage(1);
    // Each "é" takes two bytes in UTF-8, so 200 characters are the first 400 bytes and the cut
    // falls between two characters.
    EXPECT_EQ(slots->IF_Title[2]->inputField()->text, huge.substr(0, 400));
    EXPECT_EQ(Stored(SceneTitleKey(2)), huge) << "nothing is rewritten by showing it";
}

// Walks to both ends of the slot range and checks that stepping past an end changes nothing, that
// bad page numbers are refused, and that the window reopens at the slot last saved.
TEST_F(SaveLoadTest, PagingReachesTheLastSlotAndComesBack) {
    Place(SceneCategory::Font, 1);
    OpenWindow();
    EXPECT_EQ(slots->Txt_Data[0]->label()->text, "1");
    EXPECT_EQ(slots->IF_Page->inputField()->text, "1");
    // Counts the sound effects so far. A click that cannot turn the page still plays exactly one,
    // which shows that the button reacted although the page stayed.
    int clicks = int(engine->recordedAudio()->effectsPlayed().size());
    slots->OnClickBefore();   // page 1 has no page before it
    EXPECT_EQ(slots->iCurrentPage, 0);
    EXPECT_EQ(int(engine->recordedAudio()->effectsPlayed().size()), clicks + 1);

    // Page 334 starts at slot (334 - 1) * 3 = 999, shown as "1,000" with a thousands separator.
    GoToPage(334);
    EXPECT_EQ(slots->Txt_Data[0]->label()->text, "1,000");
    EXPECT_EQ(slots->Txt_Data[2]->label()->text, "1,002");
    GoToPage(999);
    EXPECT_EQ(slots->Txt_Data[2]->label()->text, "2,997");
    clicks = int(engine->recordedAudio()->effectsPlayed().size());
    slots->OnClickNext();   // nor page 999 one after it
    EXPECT_EQ(slots->iCurrentPage, 998);
    EXPECT_EQ(int(engine->recordedAudio()->effectsPlayed().size()), clicks + 1);
    // The third place on page index 998 is slot 998 * 3 + 2 = 2996, the last one, labelled 2,997.
    slots->OnClickSave(2);
    EXPECT_NE(Stored(SceneDataKey(2996)), "empty");

    // Just below the range, just above it, and a zero written with several digits. After each
    // refusal the field must show the current page again, not the rejected text.
    for (const char* bad : {"0", "1000", "0000"}) {
        pw::setFieldText(*slots->IF_Page, bad);
        slots->CallbackSearchPage();
        EXPECT_EQ(MessageText(), "Please enter a number between 1 and 999.") << bad;
        EXPECT_EQ(slots->IF_Page->inputField()->text, "999") << bad;
        Dismiss();
    }
    // A tap into the field starts a new number; leaving it empty keeps the page without a word.
    engine->input().focus(slots->IF_Page.get());
    Frames(1);
    EXPECT_EQ(slots->IF_Page->inputField()->text, "");
    engine->input().unfocus();
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(slots->IF_Page->inputField()->text, "999");
    engine->input().focus(slots->IF_Page.get());
    Frames(1);
    pw::typeIntoField(*slots->IF_Page, "1");
    // Losing the focus commits the typed number, with no direct call to CallbackSearchPage.
    engine->input().unfocus();
    EXPECT_EQ(slots->iCurrentPage, 0);
    // Before has nothing to do on the first page. Had it moved the index to -1, Next would only
    // return to page 1 and the label would read "1" instead of "4".
    slots->OnClickBefore();
    slots->OnClickNext();
    EXPECT_EQ(slots->Txt_Data[0]->label()->text, "4");
    slots->OnClickBefore();
    // The picture saved on page 999 used this same third frame, so it must not linger on page 1,
    // where the third slot is free.
    EXPECT_FALSE(slots->GO_ScreenShot[2]->activeSelf());
    CloseWindow();

    OpenWindow();   // where the player last saved
    // Slot 2996 was the last one saved, and 2996 / 3 = 998 is page 999. The page being viewed when
    // the window closed does not count.
    EXPECT_EQ(slots->IF_Page->inputField()->text, "999");
    EXPECT_TRUE(slots->GO_ScreenShot[2]->activeSelf());
}

// Opening the window moves the object layers from 190 to 80, and closing it has to undo this along
// with the banner and the editor's flags. Back is sent twice, once with a message on top and once
// without.
TEST_F(SaveLoadTest, WhileOpenTheLayersStandAtTheFoldedHeightAndBackClosesIt) {
    pw::Node* layer = engine->screens().root()->find("GO_ObjectLayer");
    ASSERT_TRUE(layer);
    EXPECT_FLOAT_EQ(layer->localPosition().y, 190);
    scene->HideBanner();   // as the menu does before its entries are tapped
    OpenWindow();
    EXPECT_TRUE(scene->GetSaveLoad());
    EXPECT_FALSE(scene->GetMenu());
    EXPECT_FLOAT_EQ(layer->localPosition().y, 80);
    // Back closes a message first, then the window.
    slots->OnClickLoad(0);
    ASSERT_TRUE(MessageShown());
    engine->input().backKey();
    Seconds(0.5f);
    EXPECT_FALSE(MessageShown());
    EXPECT_TRUE(slots->GO_SaveLoad->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf()) << "closing a message over the window keeps the banner away";
    engine->input().backKey();
    Seconds(0.5f);
    EXPECT_FALSE(slots->GO_SaveLoad->activeSelf());
    EXPECT_FALSE(scene->GetSaveLoad());
    EXPECT_FALSE(MessageShown()) << "the editor's own Back did nothing meanwhile";
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf());
    EXPECT_FLOAT_EQ(layer->localPosition().y, 190);
    // The clock must run at normal speed again once the window is gone, or the editor's timed
    // steps would stay slowed or stopped.
    EXPECT_EQ(engine->clock().timeScale(), 1);
}

// Another program holds the store's file: the save cannot be written, the player is told, and the
// slot (in the window and on disk) keeps what it had.
TEST_F(SaveLoadTest, ASaveThatCannotBeWrittenIsToldAndChangesNoSlot) {
    Place(SceneCategory::Pet, 1);
    OpenWindow();
    slots->OnClickSave(0);
    // Slot 0 is saved while the file is still free. Its text is what the failed overwrite is
    // compared with, and it leaves CurrentSceneData at 0.
    const std::string first = Stored(SceneDataKey(0));
    ASSERT_NE(first, "empty");
    Place(SceneCategory::Pet, 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Prefs().file().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the game's own connection from writing
    // until the ROLLBACK below. It has to end before the flush, which is expected to succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    slots->OnClickSave(1);
    ASSERT_TRUE(MessageShown());
    EXPECT_EQ(MessageText(), "The scene could not be saved.\n\nPlease try again.");
    // sSaveScene is the window's copy in memory. It has to agree with the store, or the slot would
    // look used until the next start and then turn out free.
    EXPECT_EQ(slots->sSaveScene[1], "empty");
    EXPECT_FALSE(slots->GO_ScreenShot[1]->activeSelf());
    EXPECT_EQ(Prefs().getInt("CurrentSceneData", -1), 0) << "the window does not reopen at a save that failed";
    Dismiss();
    slots->OnClickSave(0);
    // The first message is the overwrite question. Accepting it starts the write, and its failure
    // brings up the second message.
    Accept(&SInfoController::OnClickOverwrite);
    EXPECT_EQ(MessageText(), "The scene could not be saved.\n\nPlease try again.");
    EXPECT_EQ(slots->sSaveScene[0], first);
    Dismiss();
    // A title that cannot be kept is not left in its field as if it were.
    pw::setFieldText(*slots->IF_Title[0], "Lost");
    slots->CallbackEnterTitle(0);
    EXPECT_EQ(MessageText(), "The scene could not be saved.\n\nPlease try again.");
    EXPECT_EQ(slots->IF_Title[0]->inputField()->text, "");
    Dismiss();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Anything the failed saves had left waiting would reach the disk with this flush, so the two
    // checks that follow also show that nothing was left behind.
    ASSERT_TRUE(Prefs().flush());
    EXPECT_EQ(Stored(SceneDataKey(1)), "<absent>") << "a slot never saved holds nothing after a failed save";
    EXPECT_EQ(Stored(SceneDataKey(0)), first);
    // Once the file is free again, saving works.
    slots->OnClickSave(1);
    EXPECT_FALSE(MessageShown());
    EXPECT_NE(Stored(SceneDataKey(1)), "empty");
}

/// The first entry of object category c whose picture is animated (a fifth character other than '0').
int FirstAnimated(SceneController& s, int c) {
    // Object categories count from 1 while the scene data starts at 0, hence c - 1. A code of four
    // characters has no fifth one, so the length is tested before that character is read.
    const auto& list = s.GetSceneData().at(std::size_t(c - 1)).Llist;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sCode.size() > 4 && list[i].sCode[4] != '0') return int(i);
    // No animated entry; callers have to rule this out before they use the result as an index.
    return -1;
}

/// The code a placed object's record names: what a save stores for it.
std::string CodeOf(SceneController& s, const PlacedObject& o) {
    // Looks up the record by the object's own category and entry, with the same shift by one. at()
    // throws on an index out of range instead of reading past the list.
    return s.GetSceneData().at(std::size_t(o.iCategory - 1)).Llist.at(std::size_t(o.iEntry)).sCode;
}

/// A scene record with the editor's array lengths and nothing in it.
SSaveData EmptyRecord() {
    // The counts stay at zero while the arrays get their full lengths, 5 avatars and 150 objects
    // of a kind. Tests can therefore fill entries by index, but must raise the matching count for
    // an entry to be loaded.
    SSaveData d;
    d.InitAvatars(5);
    d.InitItems(150);
    return d;
}

// First saves an animated item and checks the code stored for it, then loads a handmade record
// that mixes that code with names that cannot be resolved.
TEST_F(SaveLoadTest, AnimatedItemsAreStoredByTheirAnimationAndLostNamesBecomeTheFirstEntry) {
    const int animated = FirstAnimated(*scene, SceneCategory::Etc);
    // Stops here when nothing is animated: -1 cast to an unsigned index would be far outside the
    // list.
    ASSERT_GE(animated, 0);
    const std::string code = scene->GetSceneData()[0].Llist[std::size_t(animated)].sCode;
    Place(SceneCategory::Etc, animated)->setLocalPosition({33, 44, 0});
    OpenWindow();
    slots->OnClickSave(0);
    auto stored = SSaveDataFromBase64(Stored(SceneDataKey(0)));
    ASSERT_TRUE(stored) << stored.error();
    ASSERT_EQ(stored->iCountEtc, 1);
    EXPECT_EQ(stored->sEtc[0], code) << "the animation's name, which is the item's code";

    // Names the catalogue no longer has (or never had) come back as the category's first entry.
    SSaveData lost = EmptyRecord();
    lost.iCountEtc = 2;
    // Entry 0 can be found again and entry 1 cannot. Each has a position of its own, which shows
    // that the replacement keeps the place of the item it stands for.
    lost.sEtc[0] = code, lost.iEtcX[0] = 33, lost.iEtcY[0] = 44;
    lost.sEtc[1] = "B999z", lost.iEtcX[1] = -10, lost.iEtcY[1] = 20;
    lost.iCountPet = 1;   // a null name
    lost.iCountSpeechBubble = 1;
    lost.sSpeechBubble[0] = scene->GetSceneData()[2].Llist[1].sCode;   // a bubble's text colour, not a bubble
    lost.sSpeechBubbleText[0] = "Hi";
    Prefs().setString(SceneDataKey(1), SSaveDataToBase64(lost));
    // Start(false) drops the running engine, and with it any write not yet flushed. Without this
    // line slot 1 would be free after the restart.
    ASSERT_TRUE(Prefs().flush());
    Start(false);
    ASSERT_FALSE(HasFailure());
    OpenWindow();
    slots->OnClickLoad(1);
    Seconds(0.5f);
    EXPECT_EQ(Prefs().getInt("CurrentSceneData", -1), 1) << "the window reopens where the player loaded";
    // Loading records the slot as the current one and flushes that at once, as saving does.
    EXPECT_FALSE(Prefs().hasPendingWrites());
    ASSERT_EQ(scene->GetListEtc().size(), 2u);
    pw::Node* found = scene->GetListEtc()[0].get();
    ASSERT_TRUE(found->animation() && found->animation()->clip);
    EXPECT_EQ(CodeOf(*scene, scene->GetListEtc()[0]), code) << "found again by the animation's name";
    EXPECT_EQ(found->animation()->clip->path, SceneAnimationPath('B', code));
    EXPECT_FLOAT_EQ(found->localPosition().x, 33);
    pw::Node* first = scene->GetListEtc()[1].get();
    EXPECT_EQ(CodeOf(*scene, scene->GetListEtc()[1]), scene->GetSceneData()[0].Llist[0].sCode);
    EXPECT_FLOAT_EQ(first->localPosition().x, -10);
    EXPECT_FLOAT_EQ(first->localPosition().y, 20);
    ASSERT_EQ(scene->GetListPet().size(), 1u);
    EXPECT_EQ(CodeOf(*scene, scene->GetListPet()[0]), scene->GetSceneData()[1].Llist[0].sCode);
    ASSERT_EQ(scene->GetListSpeechBubble().size(), 1u);
    pw::Node* bubble = scene->GetListSpeechBubble()[0].get();
    // Entry 1 of this list is a text colour, so the bubble falls back to entry 0, but the text
    // stored with it is kept.
    EXPECT_EQ(CodeOf(*scene, scene->GetListSpeechBubble()[0]), scene->GetSceneData()[2].Llist[0].sCode);
    EXPECT_EQ(bubble->find("IF_SpeechBubble")->inputField()->text, "Hi");
}

// Values a record can hold that no editor writes: the scene still loads, and nothing breaks.
TEST_F(SaveLoadTest, ARecordWithValuesNoEditorWritesLoadsWithoutHarm) {
    // Starts from a record whose arrays have the right lengths and whose counts fit them, so it
    // decodes; only the values inside are extreme. That makes this a test of building the scene,
    // not of refusing a record.
    SSaveData wild = EmptyRecord();
    wild.iCountAvatar = 2;
    // Girl 0 has parts set to "none" with numbers at the ends of the int32_t range; girl 1 has
    // part codes of 5000 characters that match nothing.
    for (auto p : kSSaveDataAvatarParts) (wild.*p)[0] = "none", (wild.*p)[1] = std::string(5000, 'Z');
    for (auto p : kSSaveDataAvatarColors) (wild.*p)[0] = std::numeric_limits<int32_t>::max(), (wild.*p)[1] = -7;
    for (auto p : kSSaveDataAvatarLayers) (wild.*p)[0] = std::numeric_limits<int32_t>::min(), (wild.*p)[1] = 99;
    wild.iAvatarX[0] = std::numeric_limits<int32_t>::max(), wild.iAvatarY[1] = std::numeric_limits<int32_t>::min();
    wild.iCountEtc = 150;
    // Odd entries are empty and even ones hold bytes that are not valid UTF-8, filling all 150
    // places.
    for (int i = 0; i < 150; ++i) wild.sEtc[std::size_t(i)] = i % 2 ? "" : "\xff\xfe not a code \xf0\x9f";
    wild.iCountSpeechBubble = 1;
    // Ends in the first byte of a two-byte character with its second byte missing. The bubble's
    // cut at 40 characters falls long before it.
    wild.sSpeechBubbleText[0] = std::string(20000, 'w') + "\xc3";
    wild.iBackgroundIndex = 100000;
    Prefs().setString(SceneDataKey(0), SSaveDataToBase64(wild));
    ASSERT_TRUE(Prefs().flush());
    Start(false);
    ASSERT_FALSE(HasFailure());
    OpenWindow();
    slots->OnClickLoad(0);
    Seconds(0.5f);
    EXPECT_FALSE(MessageShown());
    EXPECT_FALSE(slots->GO_SaveLoad->activeSelf());
    // The sizes equal the counts in the record: an entry with an unusable name is replaced, not
    // dropped.
    EXPECT_EQ(scene->GetListAvatar().size(), 2u);
    EXPECT_EQ(scene->GetListEtc().size(), 150u);
    EXPECT_EQ(scene->GetListSpeechBubble().size(), 1u);
    // The bubble holds what a bubble takes (its field's 40 characters), not 20,000 letters to lay out.
    EXPECT_EQ(scene->GetListSpeechBubble()[0].get()->find("IF_SpeechBubble")->inputField()->text, std::string(40, 'w'));
    Frames(3);   // and it draws
    // Saved again, it is a record this editor reads back.
    OpenWindow();
    slots->OnClickSave(1);
    // Runs the newly saved text through the window's own decoder, so the odd values must not have
    // led to a record that is refused later.
    EXPECT_TRUE(SSaveLoadController::DecodeScene(Stored(SceneDataKey(1))));
}

// Records another writer may store: decodable, with arrays shorter than the 5 or 150 entries a
// scene holds (cut after their count, or left empty when their count is 0).
std::vector<std::pair<const char*, SSaveData>> ShortRecords() {
    // A complete record with one girl and one pet, which the cases below shorten in different
    // ways. The arrays may be cut but must still cover the counts, or loading would refuse the
    // record.
    auto oneGirl = [] {
        SSaveData d = EmptyRecord();
        d.iCountAvatar = 1;
        ASaveData g = Girl("I002");
        // Copies part by part with one index for both tables, which works only while they list the
        // parts in the same order.
        for (std::size_t k = 0; k < kSSaveDataAvatarParts.size(); ++k) (d.*kSSaveDataAvatarParts[k])[0] = g.*kASaveDataParts[k];
        d.iAvatarX[0] = -100;
        d.iCountPet = 1, d.sPet[0] = "C0010", d.iPetX[0] = 50;
        return d;
    };
    std::vector<std::pair<const char*, SSaveData>> out;
    SSaveData cut = oneGirl();
    // One girl and one pet means that their arrays keep a single entry. The kinds with a count of
    // 0 can lose theirs altogether.
    for (auto p : kSSaveDataAvatarParts) (cut.*p).resize(1);
    for (auto p : kSSaveDataAvatarColors) (cut.*p).resize(1);
    for (auto p : kSSaveDataAvatarMirrors) (cut.*p).resize(1);
    for (auto p : kSSaveDataAvatarLayers) (cut.*p).resize(1);
    cut.iAvatarX.resize(1), cut.iAvatarY.resize(1), cut.bMAvatar.resize(1);
    cut.sPet.resize(1), cut.iPetX.resize(1), cut.iPetY.resize(1), cut.bMPet.resize(1);
    for (auto* v : {&cut.sEtc, &cut.sSpeechBubble, &cut.sSpeechBubbleText, &cut.sFont}) v->clear();
    for (auto* v : {&cut.iEtcX, &cut.iSpeechBubbleX, &cut.iFontX, &cut.iEtcY, &cut.iSpeechBubbleY, &cut.iFontY}) v->clear();
    for (auto* v : {&cut.bMEtc, &cut.bMSpeechBubble, &cut.bMFont}) v->clear();
    out.push_back({"every array cut to its count", cut});
    out.push_back({"a hat array of one", oneGirl()});
    out.back().second.sHat.resize(1);
    out.push_back({"no letter names and no pet flags", oneGirl()});
    out.back().second.sFont.clear();
    // One flag has to stay, since the record counts one pet.
    out.back().second.bMPet.resize(1);
    // Has no girls, so even empty position and flip arrays are long enough for its count of 0.
    out.push_back({"no avatar positions", EmptyRecord()});
    out.back().second.iAvatarX.clear(), out.back().second.iAvatarY.clear(), out.back().second.bMAvatar.clear();
    return out;
}

// Puts record i into slot i before the editor first opens, so the window finds these slots already
// used. Start flushes the store after BeforeScene returns.
class ShortRecordTest : public SaveLoadTest {
public:
    void BeforeScene() override {
        for (std::size_t i = 0; i < ShortRecords().size(); ++i)
            engine->prefs().setString(SceneDataKey(int(i)), SSaveDataToBase64(ShortRecords()[i].second));
    }
};

// Loaded, added to up to the limits and saved over: girls, pets, bubbles, letters and items are
// written into arrays of their full length (a short one was written past its end).
TEST_F(ShortRecordTest, AShortRecordIsLoadedAddedToAndSavedOverWhole) {
    // For each record: load it, add objects until there are five girls, save over the same slot,
    // decode the result and load it once more. Each load replaces the scene, so one round does not
    // build on the objects of the round before.
    const auto records = ShortRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& [what, record] = records[i];
        // Maps a record to its place in the window: record 3 is at position 3 % 3 = 0 on page 3 /
        // 3 + 1 = 2.
        const int p = int(i) % 3;
        OpenWindow();
        GoToPage(int(i) / 3 + 1);
        slots->OnClickLoad(p);
        Seconds(0.5f);
        ASSERT_FALSE(MessageShown()) << what << ": " << MessageText();
        ASSERT_EQ(int(scene->GetListAvatar().size()), record.iCountAvatar) << what;
        if (scene->GetCurrentCategory() != SceneCategory::Avatar) scene->OnClickCategory(SceneCategory::Avatar);
        while (scene->GetListAvatar().size() < 5) scene->OnClickAvatarSlot(0);
        for (int k = 0; k < 3; ++k) Place(SceneCategory::Pet, 2), Place(SceneCategory::Font, 1);
        Place(SceneCategory::SpeechBubble, 0), Place(SceneCategory::Etc, 4);
        Frames(2);
        // Taken after all additions and before the save, as the picture the reloaded slot has to
        // match.
        const nlohmann::json composed = Dump();

        OpenWindow();
        GoToPage(int(i) / 3 + 1);
        slots->OnClickSave(p);
        ASSERT_TRUE(MessageShown()) << what;
        Accept(&SInfoController::OnClickOverwrite);
        auto stored = SSaveDataFromBase64(Stored(SceneDataKey(int(i))));
        ASSERT_TRUE(stored) << what << ": " << stored.error();
        EXPECT_EQ(stored->iCountAvatar, 5) << what;
        // Records with one pet end with 1 + 3 = 4, the one without with 3.
        EXPECT_EQ(stored->iCountPet, record.iCountPet + 3) << what;
        EXPECT_EQ(stored->iCountFont, 3) << what;
        EXPECT_EQ(stored->iCountSpeechBubble, 1) << what;
        EXPECT_EQ(stored->iCountEtc, 1) << what;
        // The fifth girl's hat lies beyond the array of one that two of the records came with, so
        // it is there only if the array was brought back to full length.
        EXPECT_EQ(stored->sHat[4], Girl("I002").sHat) << what;

        // And it comes back as it was saved.
        slots->OnClickLoad(p);
        Seconds(0.5f);
        Frames(2);
        EXPECT_EQ(Differences(composed, Dump()), "") << what;
    }
}

// Colours the strip to be hidden differently from the rest, then reads the pixels inside and
// outside the shown region. Blue within it and red below it prove that the right end was left out.
TEST_F(SaveLoadTest, TheShownThumbnailLeavesOutTheBottomThirtyRows) {
    // Rows counted from the bottom: 0..29 red, the rest blue.
    RgbPicture picture(320, 360);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* c = picture.at(x, y);
            c[0] = y < 30 ? 255 : 0;
            c[2] = y < 30 ? 0 : 255;
        }
    auto text = EncodeThumbnail(picture);
    ASSERT_TRUE(text);
    // The picture alone is not enough: without a record the slot counts as free and its frame
    // stays hidden.
    Prefs().setString(SceneDataKey(0), SSaveDataToBase64(EmptyRecord()));
    Prefs().setString(SceneImageKey(0), *text);
    ASSERT_TRUE(Prefs().flush());
    Start(false);
    ASSERT_FALSE(HasFailure());
    OpenWindow();
    ASSERT_TRUE(slots->GO_ScreenShot[0]->activeSelf());
    pw::SpriteRef sprite = slots->GO_ScreenShot[0]->picture()->sprite;
    ASSERT_TRUE(sprite && sprite->texture);
    const pw::Image& image = sprite->texture->image;
    ASSERT_EQ(image.width, 320);
    // The texture keeps all 360 rows; the sprite's rectangle does the cropping.
    ASSERT_EQ(image.height, 360);
    EXPECT_EQ(sprite->w, 320);
    EXPECT_EQ(sprite->h, 330);
    // The engine's rows run from the top: the shown region ends where the red rows begin (give or
    // take the JPEG's blur of a few rows at the edge).
    const int end = sprite->y + sprite->h;
    // Reads every fifth row in the middle column and stays 4 rows clear of the edge. With the
    // region starting at row 0, its end is 330 and the second loop starts at row 334.
    for (int y = sprite->y; y < end - 4; y += 5) EXPECT_GT(image.pixel(160, y)[2], 200) << "row " << y << " from the top";
    for (int y = end + 4; y < 360; y += 5) EXPECT_GT(image.pixel(160, y)[0], 200) << "row " << y << " from the top";
}

// --- damaged slots ---------------------------------------------------------------------------

std::string WithCount(const char* member, int32_t value) {
    // Changes the count and leaves the arrays at 5 and 150 entries, so 151 asks for one entry more
    // than there is. Only the two names compared here have an effect; another name gives the
    // record unchanged.
    SSaveData d = EmptyRecord();
    if (std::string(member) == "iCountEtc") d.iCountEtc = value;
    if (std::string(member) == "iCountAvatar") d.iCountAvatar = value;
    return SSaveDataToBase64(d);
}

std::string ItemsBeyondTheLimit() {
    // Sized by hand because EmptyRecord stops at 150. Count and arrays agree at 151 here, so the
    // only thing left to refuse is the number of objects itself.
    SSaveData d;
    d.InitAvatars(5);
    d.InitItems(151);
    d.iCountPet = 151;
    for (auto& s : d.sPet) s = "C001";
    return SSaveDataToBase64(d);
}

std::string AnArrayShorterThanItsCount() {
    // Two girls but a single hat, while the other avatar arrays are long enough. One short array
    // must be enough to refuse the record.
    SSaveData d = EmptyRecord();
    d.iCountAvatar = 2;
    d.sHat.resize(1);
    return SSaveDataToBase64(d);
}

// A text stored exactly as given, with a label that names the case in a failure message. Its index
// in the list is also its slot number.
struct DamagedCase {
    const char* what;
    std::string text;
};

const std::vector<DamagedCase>& DamagedCases() {
    // Built once and kept, so the fixture and the test see the same texts and references into the
    // list stay valid.
    static const std::vector<DamagedCase> cases = [] {
        // A valid record for the cut cases to start from. The truncated one is rounded down to a
        // multiple of 4 characters, 1000 / 3 / 4 * 4 = 332 for example, so the Base64 still
        // decodes and it is the message that ends early. In the other, three characters replace
        // the last four, which breaks the Base64 length.
        std::string good = WithCount("iCountEtc", 0);
        return std::vector<DamagedCase>{
            {"not Base64", "this is not a saved scene"},
            {"Base64 of no message", Base64Encode(std::vector<uint8_t>(64, 0x41))},
            {"an avatar, not a scene", ASaveDataToBase64(Girl("I002"))},
            {"a count beyond its arrays", WithCount("iCountEtc", 151)},
            {"a negative count", WithCount("iCountAvatar", -1)},
            {"more objects than the editor holds", ItemsBeyondTheLimit()},
            {"an array shorter than its count", AnArrayShorterThanItsCount()},
            {"truncated", good.substr(0, good.size() / 3 / 4 * 4)},
            {"one byte off", good.substr(0, good.size() - 4) + "AAA"},
            {"far too long", std::string(5u << 20, 'A')},
            {"empty text", ""},
        };
    }();
    return cases;
}

// Fills the first slots with the damaged texts before the editor opens. Slots 0 and 1 also get
// unusable pictures, one short and one very long, to show that the window still opens with a
// placeholder for each.
class DamagedSlotTest : public SaveLoadTest {
public:
    void BeforeScene() override {
        Singleton::instance->SetEyeColorBugFix(true);
        for (std::size_t i = 0; i < DamagedCases().size(); ++i)
            engine->prefs().setString(SceneDataKey(int(i)), DamagedCases()[i].text);
        engine->prefs().setString(SceneImageKey(0), "not a picture");
        engine->prefs().setString(SceneImageKey(1), std::string(3u << 20, 'A'));
    }
};

// Tries every damaged slot in a single session with objects already placed. A load that cleared
// the scene before it had decoded the record would show up in the comparison at the end.
TEST_F(DamagedSlotTest, AnUndecodableSceneIsRefusedAndTheSceneAndSlotStay) {
    Place(SceneCategory::Etc, 2);
    Place(SceneCategory::Pet, 1);
    const nlohmann::json before = Dump();
    OpenWindow();
    EXPECT_TRUE(slots->GO_ScreenShot[0]->activeSelf()) << "a used slot shows a placeholder";
    EXPECT_EQ(slots->GO_ScreenShot[0]->picture()->name(), "White");
    EXPECT_EQ(slots->GO_ScreenShot[1]->picture()->name(), "White");
    for (std::size_t i = 0; i < DamagedCases().size(); ++i) {
        const DamagedCase& c = DamagedCases()[i];
        // Three slots to a page: case 10 is at position 10 % 3 = 1 on page 10 / 3 + 1 = 4.
        GoToPage(int(i) / 3 + 1);
        slots->OnClickLoad(int(i) % 3);
        ASSERT_TRUE(MessageShown()) << c.what;
        EXPECT_EQ(MessageText(), "This saved scene is damaged and cannot be loaded.\n\nYour picture stays as it is.") << c.what;
        Dismiss();
        EXPECT_TRUE(slots->GO_SaveLoad->activeSelf()) << c.what;
        // The refused text stays in the store as it was; a failed load neither frees the slot nor
        // rewrites it.
        EXPECT_EQ(Stored(SceneDataKey(int(i))), c.text) << c.what;
    }
    CloseWindow();
    EXPECT_EQ(Differences(before, Dump()), "");
}

} // namespace
} // namespace storagetest
