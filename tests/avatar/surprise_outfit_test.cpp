// SPDX-License-Identifier: MIT
// The surprise outfit: for many draws, a figure a child could have dressed by hand, saved and
// read back as it is; and the check of that is strict enough to catch a figure no hand makes.
#include <gtest/gtest.h>

#include "avatar/saved_avatars.h"
#include "avatar/surprise_outfit.h"
#include "catalogue/resource_paths.h"
#include "platform/screen/resources.h"
#include "tests/avatar/editor_fixture.h"

namespace {

namespace C = AvatarCategory;
using edtest::EditorTest;

// Random outfits are drawn from the editor's own lists, put on through DressInOutfit and judged by
// CheckFigureByHand, which reports a reason when it refuses. The first test does this for 400
// fixed seeds and sends each figure through a save record and back. The second damages a good
// figure in one way at a time to show that the check notices. The last reaches the same code
// through the button and also looks at the open grid.
TEST_F(EditorTest, EverySurpriseOutfitIsOneTheEditorsRulesAccept) {
    Open();
    const std::vector<AvatarData>& lists = editor->AD_Data;
    // The pointer is captured by value for the picture lookup that the rebuilt figures need.
    pw::Resources* res = &engine->resources();
    auto exists = [res](std::string_view p) { return res->pictureExists(p); };
    // Counts over all draws, used after the loop to show that the choice really varies.
    std::array<int, kWearableCategoryCount> worn{};
    std::array<int, kWearableCategoryCount> mirrored{};
    const int kDraws = 400;
    for (int seed = 1; seed <= kDraws; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator is seeded from the loop number, so the draws repeat on each run and the
        // seed in a failure's trace brings back the same outfit.
        pw::RandomSource random(std::uint64_t(seed) * 7919);
        Outfit o = MakeSurpriseOutfit(lists, random);
        // A negative entry means nothing is chosen from that list, so this inequality holds only
        // when exactly one of the two is chosen.
        EXPECT_NE(o.parts[C::PantsJ].iEntry >= 0, o.parts[C::PantsK].iEntry >= 0) << "one pants list dresses her";
        // Hair colours take two palette entries each, so colour 3 starts at entry 6; eye colours
        // take one.
        EXPECT_TRUE(EyeSuitsHair(HtmlColorOr(lists[C::Hair].Llist[std::size_t(2 * o.iColorHairIndex)].sCode),
                                 HtmlColorOr(lists[C::EyeColor].Llist[std::size_t(o.iColorEyeIndex)].sCode)));
        // The same editor is dressed again without a reset, so anything left over from the
        // previous outfit would show up in the check.
        editor->DressInOutfit(o);
        const AvatarFigure& f = editor->Figure();
        pw::Status byHand = CheckFigureByHand(f);
        ASSERT_TRUE(byHand) << byHand.error();
        for (int c = 0; c < kWearableCategoryCount; ++c) {
            if (o.parts[std::size_t(c)].iEntry < 0) continue;
            ++worn[std::size_t(c)];
            if (o.parts[std::size_t(c)].bMirror) ++mirrored[std::size_t(c)];
        }
        // Saved and read back, the record is the same: nothing in her is lost or changed by a save.
        ASaveData saved;
        FillRecordFromFigure(f, saved);
        // Not reset first, so the record alone has to supply the whole outfit.
        AvatarFigure again(lists, exists);
        ApplyRecordToFigure(saved, again);
        ASSERT_TRUE(CheckFigureByHand(again));
        ASaveData reread;
        FillRecordFromFigure(again, reread);
        ASSERT_EQ(reread, saved);
    }
    // Every part comes now and then, the extras not every time.
    for (int c = 0; c < kWearableCategoryCount; ++c) {
        EXPECT_GT(worn[std::size_t(c)], 0) << CategoryLetter(c) << " never worn";
        // Parts that can be removed must be missing from at least one of the 400 draws; the others
        // may be worn every time.
        if (CanRemove(c)) {
            EXPECT_LT(worn[std::size_t(c)], kDraws) << CategoryLetter(c) << " always worn";
        }
    }
    EXPECT_GT(mirrored[C::Bag], 0);
    EXPECT_EQ(mirrored[C::Eye], 0);
}

TEST_F(EditorTest, TheHandCheckRefusesFiguresNoHandMakes) {
    Open();
    pw::RandomSource random(11);
    Outfit o = MakeSurpriseOutfit(editor->AD_Data, random);
    // Pose and back hair are forced on, at entry 0 and unmirrored, because the faults that drop
    // the body drawing or tint the back hair need those parts to be worn.
    o.parts[C::Pose] = {0, false};
    o.parts[C::HairBack] = {0, false};
    editor->DressInOutfit(o);
    // The undamaged figure has to pass first, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(CheckFigureByHand(editor->Figure()));
    using L = AvatarLayer;
    struct Fault {
        const char* what;
        std::function<void(AvatarFigure&)> apply;
    };
    // Where the outfit may lack the part, as with shoes and mouth, the fault also shows the layer,
    // so the damage is not hidden.
    const Fault faults[] = {
        {"face removed", [](AvatarFigure& f) { f.Layer(L::Face).shown = false; }},
        {"body without a pose", [](AvatarFigure& f) { f.SetBodyDrawing(false); }},
        {"item off its place", [](AvatarFigure& f) { f.Layer(L::Shoes).position.x += 3; f.Layer(L::Shoes).shown = true; }},
        {"mirrored picture, flag off", [](AvatarFigure& f) { f.Layer(L::HairFrontBase).scale.x = -100; }},
        {"code not in its list", [](AvatarFigure& f) { f.Layer(L::Mouth).drawing = AvatarItemPath('C', "C999"); f.Layer(L::Mouth).shown = true; }},
        {"hair tint from no palette", [](AvatarFigure& f) { f.Layer(L::HairBackBase).tint = {0.1f, 0.9f, 0.1f, 1}; }},
        {"order beside its flag", [](AvatarFigure& f) { f.Layer(L::Shirt).order = 21; }},
        {"layer flag 2", [](AvatarFigure& f) { f.iLayerEarring = 2; }},
        {"eye colour beyond its palette", [](AvatarFigure& f) { f.iColorEyeIndex = 1000; }},
    };
    for (const Fault& fault : faults) {
        // A fresh copy each time, so every refusal is caused by one fault alone.
        AvatarFigure broken = editor->Figure();
        fault.apply(broken);
        EXPECT_FALSE(CheckFigureByHand(broken)) << fault.what;
    }
}

TEST_F(EditorTest, TheSurpriseButtonDressesHerAndMarksTheOpenGrid) {
    Open();
    ASaveData before;
    FillRecordFromFigure(editor->Figure(), before);
    // Opens the shoes grid, so it is the one whose mark is compared after each tap.
    editor->OnClickCategory(C::Shoes);
    bool changed = false;
    for (int tap = 0; tap < 5; ++tap) {
        editor->OnClickSurprise();
        Frames(3);
        ASSERT_TRUE(CheckFigureByHand(editor->Figure()));
        ASaveData now;
        FillRecordFromFigure(editor->Figure(), now);
        // Gathered over five taps, since a single draw may happen to match the starting outfit.
        changed = changed || now != before;
        // The open grid marks what she wears now, or nothing.
        const AvatarFigure& f = editor->Figure();
        // With no shoes worn the expected value is -1, which is also what Marked returns when no
        // button is selected.
        int want = f.IsWorn(C::Shoes) ? FindEntryByCode(editor->AD_Data[C::Shoes].Llist, f.WornCode(C::Shoes)) : -1;
        EXPECT_EQ(Marked(Grid(C::Shoes)), want);
    }
    EXPECT_TRUE(changed);
}

} // namespace
