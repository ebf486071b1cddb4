// SPDX-License-Identifier: MIT
// The scene editor's records and the stored scene: a stored scene read into records and written
// back is the same record, for a table of scenes; lost names become their category's first
// entry; and inside the running editor records rebuilt on screen give back the same records.

#include <gtest/gtest.h>

#include "scene/scene_record.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace C = SceneCategory;

/// Small catalogues: three items, two pets, two bubbles (with their text styles), two
/// letters and two backgrounds.
std::vector<SceneData> Catalogues() {
    // An entry's number is its position in this list, so the order of the codes is what the
    // expected entries below rest on.
    auto list = [](std::initializer_list<const char*> codes) {
        SceneData d;
        for (const char* c : codes) d.Llist.push_back(SceneData::Contents{.sCode = c});
        return d;
    };
    // Lists are told apart by position alone: Etc, Pet, SpeechBubble, Font, then backgrounds. Each
    // bubble code is followed by its text style, so bubbles sit at the even entries: D0000 is 0
    // and D0010 is 2.
    return {list({"B0000", "B0010", "B0021"}), list({"C0000", "C0011"}), list({"D0000", "#000000", "D0010", "#FF0000"}),
            list({"E0000", "E0010"}), list({"#FFFFFF", "F0010"})};
}

// The arrays are sized up front because the tests assign by index: avatar slots 0 to 4 and item
// slots 0 to 149 must exist before anything is written.
SSaveData Empty() {
    SSaveData d;
    d.InitAvatars(5);
    d.InitItems(150);
    return d;
}

// Every part is named "none" first and the face, shirt and pose are set afterwards; the other way
// round the loop would wipe them.
ASaveData Girl(const char* shirt, int hair) {
    ASaveData a;
    for (auto p : kASaveDataParts) a.*p = "none";
    a.sFace = "D001", a.sShirt = shirt, a.sPose = "L001H";
    a.bMShirt = true;
    a.iColorHairIndex = hair;
    a.iLayerGlass = 1;
    return a;
}

// Spreads one girl over slot i of the record's parallel arrays. The k-th member pointer of each
// ASaveData table is paired with the k-th of its SSaveData table, so both tables must list the
// same fields in the same order. i must be below the 5 slots made by Empty().
void PutGirl(SSaveData& d, int i, const ASaveData& a, int x, int y, bool mirror) {
    auto at = std::size_t(i);
    for (std::size_t k = 0; k < kASaveDataParts.size(); ++k) (d.*kSSaveDataAvatarParts[k])[at] = a.*kASaveDataParts[k];
    for (std::size_t k = 0; k < kASaveDataColors.size(); ++k) (d.*kSSaveDataAvatarColors[k])[at] = a.*kASaveDataColors[k];
    for (std::size_t k = 0; k < kASaveDataMirrors.size(); ++k) (d.*kSSaveDataAvatarMirrors[k])[at] = a.*kASaveDataMirrors[k];
    for (std::size_t k = 0; k < kASaveDataLayers.size(); ++k) (d.*kSSaveDataAvatarLayers[k])[at] = a.*kASaveDataLayers[k];
    d.iAvatarX[at] = x, d.iAvatarY[at] = y, d.bMAvatar[at] = mirror;
    // The count reaches to the highest slot filled, whatever the order of calls: slot 1 and then
    // slot 0 still gives 2.
    d.iCountAvatar = std::max(d.iCountAvatar, i + 1);
}

// The record is both the input and the expected result; the name only labels a failure.
struct RoundTripCase {
    const char* name;
    SSaveData record;
};

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    cases.push_back({"empty", Empty()});
    {
        SSaveData d = Empty();
        d.iBackgroundIndex = 1;
        cases.push_back({"background only", d});
    }
    {
        SSaveData d = Empty();
        PutGirl(d, 0, Girl("I002", 3), -120, 40, false);
        // Negative and far-off coordinates must come back unchanged, with no clamping to the
        // screen.
        PutGirl(d, 1, Girl("I004", 0), 300, -2000, true);
        cases.push_back({"two girls, one flipped", d});
    }
    {
        SSaveData d = Empty();
        // Slots 0 and 2 hold the same item with different positions and flips, so duplicates must
        // stay separate objects and keep their order.
        d.iCountEtc = 3;
        d.sEtc[0] = "B0021", d.iEtcX[0] = 12, d.iEtcY[0] = -7, d.bMEtc[0] = true;
        d.sEtc[1] = "B0000", d.iEtcX[1] = -50;
        d.sEtc[2] = "B0021", d.iEtcY[2] = 999;
        d.iCountPet = 1;
        d.sPet[0] = "C0011", d.bMPet[0] = true;
        // The first text mixes ASCII, Hangul and an emoji, so characters of one, three and four
        // UTF-8 bytes go through the stored text.
        d.iCountSpeechBubble = 2;
        d.sSpeechBubble[0] = "D0010", d.sSpeechBubbleText[0] = "Hello, 세계 🌷", d.bMSpeechBubble[0] = true;
        d.sSpeechBubble[1] = "D0000", d.sSpeechBubbleText[1] = "", d.iSpeechBubbleX[1] = 150;
        d.iCountFont = 2;
        d.sFont[0] = "E0010", d.iFontX[0] = -200, d.iFontY[0] = 300;
        d.sFont[1] = "E0000";
        d.iBackgroundIndex = 1;
        cases.push_back({"every kind of object", d});
    }
    {
        SSaveData d = Empty();
        PutGirl(d, 0, Girl("I001", 1), 0, 0, false);
        d.iCountEtc = 150;
        // Uses every slot that Empty() made, up to index 149. X runs from -75 to 74 and the odd
        // slots are flipped, so a swapped or dropped object shows.
        for (std::size_t i = 0; i < 150; ++i) d.sEtc[i] = "B0010", d.iEtcX[i] = int(i) - 75, d.bMEtc[i] = i % 2;
        cases.push_back({"a full category", d});
    }
    {
        SSaveData d = Empty();
        // Slots 0 and 3 are flipped, shirts alternate and hair runs from 0 to 4, so no two girls
        // are alike.
        for (int i = 0; i < 5; ++i) PutGirl(d, i, Girl(i % 2 ? "I003" : "I005", i), 10 * i, -10 * i, i % 3 == 0);
        cases.push_back({"five girls", d});
    }
    return cases;
}

TEST(SceneRecordTest, AStoredSceneReadIntoRecordsAndWrittenBackIsTheSameRecord) {
    const std::vector<SceneData> lists = Catalogues();
    const SceneCodes codes(lists);
    for (const RoundTripCase& c : RoundTripCases()) {
        SceneRecords records = RecordsFromSaveData(c.record, codes);
        // MakeSaveData gets only the records and the codes, so whatever the reading lost cannot
        // reappear here and shows as a difference.
        EXPECT_TRUE(MakeSaveData(records, codes) == c.record) << c.name;
        // And the stored text itself.
        EXPECT_EQ(SSaveDataToBase64(MakeSaveData(records, codes)), SSaveDataToBase64(c.record)) << c.name;
        // The records say what the record held.
        EXPECT_EQ(int(records.of(C::Avatar).size()), c.record.iCountAvatar) << c.name;
        EXPECT_EQ(int(records.of(C::Etc).size()), c.record.iCountEtc) << c.name;
        EXPECT_EQ(records.iBackgroundIndex, c.record.iBackgroundIndex) << c.name;
    }
}

TEST(SceneRecordTest, RecordsNameTheirEntryAndALostNameTheFirst) {
    const std::vector<SceneData> lists = Catalogues();
    const SceneCodes codes(lists);
    struct Case {
        int category;
        NullableString name;
        int entry;
    };
    const Case cases[] = {
        {C::Etc, "B0021", 2},
        {C::Etc, "B9999", 0},            // no longer in the catalogue
        {C::Etc, std::nullopt, 0},       // a null name
        {C::Pet, "C0011", 1},
        {C::SpeechBubble, "D0010", 2},   // bubble 1 is entry 2
        {C::SpeechBubble, "#FF0000", 0}, // a text style is never a bubble
        {C::Font, "E0010", 1},
    };
    for (const Case& c : cases) {
        // The lookup is checked directly first, then again below through a stored record holding
        // that one object.
        EXPECT_EQ(codes.Entry(c.category, c.name), c.entry) << c.category << " " << c.name.value_or("null");
        SSaveData d = Empty();
        // Both arrays are indexed by category number, so their order must follow the SceneCategory
        // values. Index 0 is null because avatars have no single name; a row with that category
        // would dereference it.
        SSaveData::Strings* names[] = {nullptr, &d.sEtc, &d.sPet, &d.sSpeechBubble, &d.sFont};
        int32_t* counts[] = {nullptr, &d.iCountEtc, &d.iCountPet, &d.iCountSpeechBubble, &d.iCountFont};
        (*names[c.category])[0] = c.name;
        *counts[c.category] = 1;
        SceneRecords r = RecordsFromSaveData(d, codes);
        // Stops the test here if the object was dropped, since the next lines index element 0.
        ASSERT_EQ(r.of(c.category).size(), 1u);
        EXPECT_EQ(r.of(c.category)[0].iEntry, c.entry);
        EXPECT_EQ(r.of(c.category)[0].iCategory, c.category);
    }
}

TEST(SceneRecordTest, WritingLeavesEntriesAfterTheCountsAsTheyWere) {
    const std::vector<SceneData> lists = Catalogues();
    const SceneCodes codes(lists);
    SSaveData working = Empty();
    PutGirl(working, 0, Girl("I002", 3), 1, 2, true);
    PutGirl(working, 1, Girl("I004", 4), 3, 4, false);
    // Slot 5 is filled without raising iCountEtc, so it lies past the count and is no object of
    // the scene.
    working.sEtc[5] = "B0000";
    SceneRecords one;
    // The fractions tell truncation from its neighbours: 7.9 gives 7 where rounding gives 8, and
    // -3.2 gives -3 where flooring gives -4.
    one.of(C::Avatar).push_back(PlacedObject{.iCategory = C::Avatar, .position = {7.9f, -3.2f},
                                             .avatar = std::make_shared<const ASaveData>(Girl("I001", 2))});
    // Writes over an existing record, unlike MakeSaveData, which returns a new one. The count
    // drops from 2 girls to 1, and slot 1 is then leftover data.
    WriteSceneRecord(one, codes, working);
    EXPECT_EQ(working.iCountAvatar, 1);
    EXPECT_EQ(working.sShirt[0], "I001");
    EXPECT_EQ(working.iAvatarX[0], 7);
    EXPECT_EQ(working.iAvatarY[0], -3) << "truncated toward zero";
    EXPECT_EQ(working.sShirt[1], "I004") << "what the working record held after the count stays";
    EXPECT_EQ(working.sEtc[5], "B0000");
}

using scenetest::SceneTest;

// Inside the editor: records drawn on screen and read back are what they were, nodes and all.
TEST_F(SceneTest, RecordsRestoredOnScreenComeBackAsTheyWere) {
    // Entries here belong to the running editor's catalogues, not to the small ones above: Etc
    // entry 4 would not exist among their three items.
    SceneRecords want;
    want.iBackgroundIndex = 3;
    want.of(C::Avatar).push_back(PlacedObject{.iCategory = C::Avatar, .bMirror = true, .position = {-100, 20},
                                              .avatar = std::make_shared<const ASaveData>(scenetest::SavedGirl())});
    // Halves and quarters are exact in a float, so the position can be compared without tolerance;
    // records on screen keep the fraction that the stored integers drop.
    want.of(C::Etc).push_back(PlacedObject{.iCategory = C::Etc, .iEntry = 4, .position = {10.5f, -20.25f}});
    want.of(C::Etc).push_back(PlacedObject{.iCategory = C::Etc, .iEntry = 1, .bMirror = true, .position = {0, 0}});
    want.of(C::SpeechBubble).push_back(
        PlacedObject{.iCategory = C::SpeechBubble, .iEntry = 2, .position = {50, 60}, .sText = "Pom!"});
    want.of(C::Font).push_back(PlacedObject{.iCategory = C::Font, .iEntry = 3, .position = {-5, 5}});
    scene->RestoreRecords(want);
    Frames(1);
    SceneRecords got = scene->Records();
    EXPECT_TRUE(got.SameAs(want));
    // Guards the indexing below, where list index 0 is the unflipped entry 4 and index 1 the
    // flipped entry 1.
    ASSERT_EQ(scene->GetListEtc().size(), 2u);
    EXPECT_EQ(scene->GetListEtc()[1].get()->localScale().x, -1.f) << "drawn flipped as recorded";
    EXPECT_EQ(scene->GetListEtc()[0].get()->name(), "Image_Etc0");
    EXPECT_EQ(scene->GetListSpeechBubble()[0].get()->find("IF_SpeechBubble")->inputField()->text, "Pom!");
    EXPECT_EQ(scene->GetBackgroundIndex(), 3);

    // An object deleted by its record: that one goes and the rest are renumbered.
    EXPECT_TRUE(scene->DeleteObject(C::Etc, 0));
    Frames(1);
    ASSERT_EQ(scene->GetListEtc().size(), 1u);
    // The survivor was at index 1 and has moved to index 0: its entry is still 1, while its node
    // has taken the name of the deleted one.
    EXPECT_EQ(scene->GetListEtc()[0].iEntry, 1);
    EXPECT_EQ(scene->GetListEtc()[0].get()->name(), "Image_Etc0");
    // Index 1 was valid before the deletion and is now past the end, which is answered with false.
    EXPECT_FALSE(scene->DeleteObject(C::Etc, 1));
}

} // namespace
