// SPDX-License-Identifier: MIT
#include "avatar/saved_avatars.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"
#include "storage/base64.h"
#include "storage/nrbf_reader.h"
#include "tests/avatar/figure_fixture.h"
#include "tests/storage/nrbf_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

namespace C = AvatarCategory;
using L = AvatarLayer;

// A figure is turned into a record, the record into Base64 text in a preference store, and that
// text back into a figure, and these tests check each stage. Some go the whole way through
// SavedAvatars, where LoadAvatar picks the slot that a later SaveData writes; others call the
// record functions directly. The fixture gives each test an empty store in its own folder and
// figures built on a small fixed catalogue. ExpectSameFigure defines what a round trip has to
// preserve.
class SavedAvatarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto p = pw::PrefStore::open(m_dir.path() / "prefs.db");
        ASSERT_TRUE(p.ok()) << p.error();
        // Held by pointer so that a test can close the store early and open the same file again.
        prefs = std::make_unique<pw::PrefStore>(std::move(*p));
    }
    AvatarFigure NewFigure() {
        AvatarFigure f(lists, figtest::FixtureDrawingExists);
        f.Reset();
        return f;
    }
    // Every category, mirrors, colours and switches, chosen the way the editor does.
    AvatarFigure Dressed() {
        AvatarFigure f = NewFigure();
        // Entry and mirror follow from the category number: category 5 gets entry 1 unmirrored,
        // category 6 gets entry 2 mirrored. PantsJ is left out because a record has one pants code
        // for both lists, and K is the one worn here.
        for (int c = 0; c < 21; ++c)
            if (c != C::PantsJ) f.ChooseClothes(c, c % 4, c % 3 == 0);
        // Three different numbers, so a save or load that swaps two colours is noticed.
        f.iColorSkinIndex = 2, f.iColorHairIndex = 3, f.iColorEyeIndex = 1;
        f.LoadColors();
        // A single switch leaves iLayerEarring at 1, which the round trip and RecordFields tests
        // rely on.
        f.SwitchLayer(C::Earring);
        f.SwitchLayer(C::Wing);
        f.SwitchLayer(C::Shoes);
        return f;
    }
    static void ExpectSameFigure(const AvatarFigure& a, const AvatarFigure& b) {
        for (int i = 0; i < kAvatarLayerCount; ++i) {
            const FigureLayer &x = a.Layer(AvatarLayer(i)), &y = b.Layer(AvatarLayer(i));
            std::string n(AvatarLayerName(AvatarLayer(i)));
            // The shown flag and the resulting visibility are compared separately, and for hidden
            // layers too, before the rest is skipped.
            EXPECT_EQ(x.shown, y.shown) << n;
            EXPECT_EQ(a.IsVisible(AvatarLayer(i)), b.IsVisible(AvatarLayer(i))) << n;
            if (!a.IsVisible(AvatarLayer(i))) continue;   // what a hidden layer last held is not saved
            EXPECT_EQ(x.drawing, y.drawing) << n;
            EXPECT_EQ(x.tint, y.tint) << n;
            EXPECT_EQ(x.order, y.order) << n;
            // A companion sits under its base in the figure template, so placement is compared on
            // the base alone.
            if (!CompanionBase(AvatarLayer(i))) {
                EXPECT_EQ(x.position, y.position) << n;
                EXPECT_EQ(x.scale, y.scale) << n;
            }
        }
        // Only worn categories count, because a removed item is saved with its mirror flag
        // cleared. Both pants lists are left out since they share one saved flag.
        for (int c = 0; c < 21; ++c)
            if (a.IsWorn(c) && c != C::PantsJ && c != C::PantsK) {
                EXPECT_EQ(a.bMirror[std::size_t(c)], b.bMirror[std::size_t(c)]) << c;
            }
    }

    std::vector<AvatarData> lists = figtest::FixtureLists();
    // Declared before the store, so the store is closed before its folder is destroyed.
    pwtest::TempDir m_dir;
    std::unique_ptr<pw::PrefStore> prefs;
};

TEST_F(SavedAvatarsTest, DressedFigureSavesToAValidMessageAndLoadsBackIdentically) {
    AvatarFigure dressed = Dressed();
    SavedAvatars saver;
    // Needed before saving: SaveData takes no slot number and writes to the slot of the last
    // LoadAvatar, here 7.
    ASSERT_EQ(saver.LoadAvatar(*prefs, 7, dressed), SavedAvatars::LoadOutcome::NewAvatar);
    ASSERT_TRUE(saver.SaveData(*prefs, dressed).ok());
    EXPECT_FALSE(prefs->hasPendingWrites());   // flushed with the save

    // The stored text is a whole [MS-NRBF] message followed only by zero bytes.
    std::string text = prefs->getString("AvatarData7", "empty");
    // The copy kept in memory must match the stored text after a save.
    EXPECT_EQ(saver.sSaveData[7], text);
    auto bytes = Base64Decode(text);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto message = ReadNrbf(*bytes);
    ASSERT_TRUE(message.ok()) << message.error();
    EXPECT_TRUE(std::all_of(bytes->begin() + std::ptrdiff_t(message->length), bytes->end(), [](uint8_t b) { return b == 0; }));
    EXPECT_GE(bytes->size(), 256u);

    // A second run on the same file sees it and rebuilds the same figure.
    prefs.reset();
    // The first store is already destroyed, so whatever is read now must have come from the file.
    auto reopened = pw::PrefStore::open(m_dir.path() / "prefs.db");
    ASSERT_TRUE(reopened.ok());
    AvatarFigure loaded = NewFigure();
    SavedAvatars loader;
    ASSERT_EQ(loader.LoadAvatar(*reopened, 7, loaded), SavedAvatars::LoadOutcome::Loaded);
    ExpectSameFigure(dressed, loaded);
    // Besides the figure, the record the loader decoded must equal the one the saver wrote, which
    // also covers fields that a figure comparison skips.
    EXPECT_EQ(loader.ASD_Data, saver.ASD_Data);
    EXPECT_EQ(loaded.iColorHairIndex, 3);
    EXPECT_EQ(loaded.iLayerEarring, 1);
}

TEST(SavedPartTest, EveryCategoryIsStoredInOnePartAndEveryPartIsUsed) {
    // Counts how many categories land in each part. A part that no category uses stays at 0 and
    // fails below, while Pants must reach 2, one each from J and K.
    std::vector<int> used(kAvatarPartCount, 0);
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        std::optional<AvatarPart> p = SavedPartOf(c);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(p) << "category " << c << " has no saved part";
        ++used[std::size_t(*p)];
    }
    EXPECT_EQ(SavedPartOf(C::PantsJ), AvatarPart::Pants);
    EXPECT_EQ(SavedPartOf(C::PantsK), AvatarPart::Pants);
    EXPECT_EQ(SavedPartOf(C::HairFront), AvatarPart::HairFront);
    EXPECT_EQ(SavedPartOf(C::Eye), AvatarPart::Eye);
    for (std::size_t i = 0; i < used.size(); ++i)
        EXPECT_EQ(used[i], kAvatarPartNames[i] == "Pants" ? 2 : 1) << kAvatarPartNames[i];
    // One step outside each end of the range must give no part at all.
    EXPECT_FALSE(SavedPartOf(-1));
    EXPECT_FALSE(SavedPartOf(kWearableCategoryCount));
}

TEST_F(SavedAvatarsTest, AFullyDressedFigureSavesAsTheStoredRecordAndLoadsBackToIt) {
    ASaveData r;
    FillRecordFromFigure(Dressed(), r);
    GrowingBuffer out = SerializeASaveData(r);
    // Only the written part of the buffer is compared, without the zero bytes that may follow the
    // message in stored text.
    std::vector<uint8_t> written(out.Written().begin(), out.Written().end());
    auto stored = nrbf_test::LoadHexFixture("asavedata_figure_dressed.hex");
    ASSERT_FALSE(stored.empty());
    // The fixture bytes depend on Dressed() and FixtureLists() as well as on the serializer, so
    // changing an entry, a code or a colour in either one fails here too.
    EXPECT_EQ(written, stored) << "the saved bytes changed";

    auto record = DeserializeASaveData(stored);
    ASSERT_TRUE(record.ok()) << record.error();
    AvatarFigure loaded = NewFigure();
    ApplyRecordToFigure(*record, loaded);
    ExpectSameFigure(Dressed(), loaded);
    ASaveData again;
    // Filling a record from the loaded figure must give the same record again, so repeated load
    // and save cycles cannot drift.
    FillRecordFromFigure(loaded, again);
    EXPECT_EQ(again, *record);
}

TEST_F(SavedAvatarsTest, RecordFields) {
    AvatarFigure f = Dressed();
    struct Case { const char* name; std::function<void(AvatarFigure&)> edit; std::function<void(const ASaveData&)> check; };
    // Expected codes come from the fixture catalogue: list letter, "00", entry number, and for
    // hats a U on odd entries, so hat 3 is "Q003U". The two pants cases apply J and K in both
    // orders, and the one applied last must supply both the code and the mirror flag.
    std::vector<Case> cases = {
        {"removed top", [](AvatarFigure& f) { f.Remove(C::Shirt); },
         [](const ASaveData& r) { EXPECT_EQ(r.sShirt, "none"); EXPECT_FALSE(r.bMShirt); }},
        {"mirrored then removed", [](AvatarFigure& f) { f.ApplyClothes(C::Bag, 1, true); f.Remove(C::Bag); },
         [](const ASaveData& r) { EXPECT_EQ(r.sBag, "none"); EXPECT_FALSE(r.bMBag); }},
        {"pants K mirrored", [](AvatarFigure& f) { f.ApplyClothes(C::PantsJ, 0, false); f.ApplyClothes(C::PantsK, 2, true); },
         [](const ASaveData& r) { EXPECT_EQ(r.sPants, "K002"); EXPECT_TRUE(r.bMPants); }},
        {"pants J after K mirrored", [](AvatarFigure& f) { f.ApplyClothes(C::PantsK, 2, true); f.ApplyClothes(C::PantsJ, 1, false); },
         [](const ASaveData& r) { EXPECT_EQ(r.sPants, "J001"); EXPECT_FALSE(r.bMPants); }},
        {"mirrored worn hat", [](AvatarFigure& f) { f.ApplyClothes(C::Hat, 3, true); },
         [](const ASaveData& r) { EXPECT_EQ(r.sHat, "Q003U"); EXPECT_TRUE(r.bMHat); }},
        {"colours and flags", [](AvatarFigure& f) { f.iColorEyeIndex = 3; f.iLayerGlass = 0; },
         [](const ASaveData& r) { EXPECT_EQ(r.iColorEyeIndex, 3); EXPECT_EQ(r.iLayerGlass, 0); EXPECT_EQ(r.iLayerEarring, 1); }},
    };
    for (auto& c : cases) {
        // Each case edits its own copy, so no edit carries over into the next case.
        AvatarFigure g = f;
        c.edit(g);
        ASaveData r;
        r.bMShirt = r.bMBag = true;   // stale flags of an earlier save are cleared
        FillRecordFromFigure(g, r);
        SCOPED_TRACE(c.name);
        c.check(r);
    }
}

TEST_F(SavedAvatarsTest, LoadingAppliesMirrorFlagsByCategory) {
    ASaveData r;
    // Starts from the default outfit's record, so the fields changed below are the only unusual
    // ones.
    FillRecordFromFigure(NewFigure(), r);
    // The K in "K001" decides which list receives the single pants mirror flag. The shirt has its
    // flag set but no item, and must still end up not worn.
    r.sPants = "K001", r.bMPants = true, r.sShirt = "none", r.bMShirt = true, r.sPose = "L002X";
    AvatarFigure f = NewFigure();
    ApplyRecordToFigure(r, f);
    EXPECT_TRUE(f.bMirror[C::PantsK]);
    EXPECT_FALSE(f.bMirror[C::PantsJ]);
    // Mirroring shows as a negative horizontal scale.
    EXPECT_EQ(f.Layer(L::Pants).scale.x, -100);
    EXPECT_FALSE(f.IsWorn(C::Shirt));
    // Wearing a pose switches the body to this drawing.
    EXPECT_EQ(f.Layer(L::Body).drawing, "Images/Avatar/Body2");
    EXPECT_EQ(f.Layer(L::PoseBase).tint, pw::Color::white());   // the colours after the parts: not "H", white
    r.sPants = "J003";
    // Applied to the same figure without a reset, so J has to take over from K and K's mirror flag
    // has to be cleared.
    ApplyRecordToFigure(r, f);
    EXPECT_TRUE(f.bMirror[C::PantsJ]);
    EXPECT_FALSE(f.bMirror[C::PantsK]);
    // A record whose always-worn part says "none" still wears entry 0 there.
    r.sFace = "none";
    ApplyRecordToFigure(r, f);
    EXPECT_TRUE(f.IsWorn(C::Face));
    EXPECT_EQ(f.WornCode(C::Face), "D000");
}

// A record another writer may store: every code null (a fresh record's), values no editor writes.
// It is worn without harm and saved back as a record whose always-worn parts hold real codes.
TEST_F(SavedAvatarsTest, ARecordOfNullCodesAndWildValuesIsWornAndSavedWhole) {
    ASaveData wild;
    wild.iColorSkinIndex = -1, wild.iColorHairIndex = 0x7fffffff, wild.iColorEyeIndex = 1 << 30;
    // These lists hold pointers to members, so each layer flag and each mirror flag they name is
    // set without writing the fields out.
    for (auto m : kASaveDataLayers) wild.*m = -5;
    for (auto m : kASaveDataMirrors) wild.*m = true;
    prefs->setString("AvatarData4", ASaveDataToBase64(wild));
    ASSERT_TRUE(prefs->flush().ok());
    AvatarFigure f = NewFigure();
    SavedAvatars s;
    ASSERT_EQ(s.LoadAvatar(*prefs, 4, f), SavedAvatars::LoadOutcome::Loaded);
    // Pants are not in this list because either J or K may be the one worn; the saved pants code
    // is checked further down instead.
    for (int c : {C::Eyebrow, C::Eye, C::Face, C::HairFront}) {
        EXPECT_TRUE(f.IsWorn(c)) << c;
        EXPECT_FALSE(f.WornCode(c).empty()) << c;
    }
    ASSERT_TRUE(s.SaveData(*prefs, f).ok());
    auto saved = ASaveDataFromBase64(prefs->getString("AvatarData4", ""));
    ASSERT_TRUE(saved) << saved.error();
    for (const NullableString* code : {&saved->sEyebrow, &saved->sEye, &saved->sFace, &saved->sHairFront, &saved->sPants}) {
        // Fatal, since the next line reads the string inside the optional.
        ASSERT_TRUE(code->has_value());
        EXPECT_NE(**code, "none");
    }
}

TEST_F(SavedAvatarsTest, UnreadableSlotsAreNeitherAppliedNorRewritten) {
    ASaveData other;   // a valid message of the right shape, for the wrong-class case below
    std::string good = ASaveDataToBase64(other);
    auto bytes = *Base64Decode(good);
    const std::string name = "ASaveData";
    // Changing one letter of the class name keeps its length, so the message's length prefix still
    // holds and only the class check can refuse it.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    *at = 'B';   // "BSaveData": a valid message of another class
    std::string otherClass = Base64Encode(bytes);
    struct Case { const char* name; std::string text; };
    // Each text fails at a different stage. The cut at 40 characters is a multiple of 4, so it is
    // still complete Base64, giving 30 bytes, and the failure comes from the message reader rather
    // than the decoder.
    for (const Case& c : {Case{"not base64", "this is not base64!"}, Case{"not a message", "AAAAAAAAAAAA"},
                          Case{"truncated message", good.substr(0, 40)}, Case{"wrong class", otherClass}}) {
        SCOPED_TRACE(c.name);
        prefs->setString("AvatarData3", c.text);
        ASSERT_TRUE(prefs->flush().ok());
        AvatarFigure f = NewFigure();
        // A copy of the untouched figure, to show that a failed load changes no part of it.
        AvatarFigure before = f;
        SavedAvatars s;
        EXPECT_EQ(s.LoadAvatar(*prefs, 3, f), SavedAvatars::LoadOutcome::Unreadable);
        EXPECT_NE(s.lastError, "");
        ExpectSameFigure(before, f);
        EXPECT_EQ(s.ASD_Data, ASaveData{});
        // The raw text is kept in memory as it was read, even though it could not be decoded.
        EXPECT_EQ(s.sSaveData[3], c.text);
        // Neither a repair nor a "free" mark may be queued, or the next flush would overwrite the
        // slot.
        EXPECT_FALSE(prefs->hasPendingWrites());
        EXPECT_EQ(prefs->getString("AvatarData3", ""), c.text);
    }
}

TEST_F(SavedAvatarsTest, HostileSlotsAreBoundedAndLeftStored) {
    // A valid record with a hair colour so large that its palette entries overflow an int.
    ASaveData hostile;
    hostile.sFace = std::string("E001");
    // The hair palette has two entries per colour, so the index is doubled: 2^30 becomes 2^31, one
    // more than the largest 32-bit int.
    hostile.iColorHairIndex = 1 << 30;
    hostile.iColorSkinIndex = -7;
    hostile.iColorEyeIndex = 0x7fffffff;
    prefs->setString("AvatarData1", ASaveDataToBase64(hostile));
    // A slot far longer than any record: unreadable, not kept in memory, and left stored.
    const std::string huge(kAvatarSlotTextLimit + 1, 'A');
    prefs->setString("AvatarData2", huge);
    ASSERT_TRUE(prefs->flush().ok());

    AvatarFigure f = NewFigure();
    SavedAvatars s;
    EXPECT_EQ(s.LoadAvatar(*prefs, 1, f), SavedAvatars::LoadOutcome::Loaded);
    // Slot 1 was the one loaded, yet slot 2 already holds the marker: loading one avatar reads the
    // other slots' texts as well.
    EXPECT_EQ(s.sSaveData[2], kOversizedSlot);
    AvatarFigure g = NewFigure();
    AvatarFigure before = g;
    EXPECT_EQ(s.LoadAvatar(*prefs, 2, g), SavedAvatars::LoadOutcome::Unreadable);
    // The oversized text must neither touch the figure nor be replaced in the store.
    ExpectSameFigure(before, g);
    EXPECT_EQ(prefs->getString("AvatarData2", ""), huge);
    EXPECT_FALSE(prefs->hasPendingWrites());
}

TEST_F(SavedAvatarsTest, FreeAndMissingSlots) {
    AvatarFigure f = NewFigure();
    SavedAvatars s;
    EXPECT_EQ(s.LoadAvatar(*prefs, 12, f), SavedAvatars::LoadOutcome::NewAvatar);
    // Indices run from 0 to 2996, which matches the last key checked at the end.
    EXPECT_EQ(s.sSaveData.size(), 2997u);
    EXPECT_EQ(s.sSaveData[12], "empty");   // missing keys read as free
    EXPECT_FALSE(prefs->has("AvatarData12"));   // left with Delete: nothing was written
    // Accepted as a new avatar, but it leaves no valid slot behind, so this call has to come right
    // before the failing save.
    EXPECT_EQ(s.LoadAvatar(*prefs, -1, f), SavedAvatars::LoadOutcome::NewAvatar);
    EXPECT_FALSE(s.SaveData(*prefs, f).ok());   // no slot to save into
    EXPECT_EQ(AvatarSlotKey(0), "AvatarData0");
    EXPECT_EQ(AvatarSlotKey(2996), "AvatarData2996");
}

} // namespace
