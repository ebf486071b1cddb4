// SPDX-License-Identifier: MIT
#include "avatar/avatar_figure.h"

#include <gtest/gtest.h>

#include "tests/avatar/figure_fixture.h"

namespace {

namespace C = AvatarCategory;
using L = AvatarLayer;

class AvatarFigureTest : public ::testing::Test {
protected:
    // Must stay declared before the figure: members are built in the order of declaration, and the
    // figure is constructed from these lists.
    std::vector<AvatarData> lists = figtest::FixtureLists();
    // The second argument tells the figure which drawings exist. That decides whether a hair
    // accessory layer is shown.
    AvatarFigure f{lists, figtest::FixtureDrawingExists};
    // List 21 is the skin palette, with 22 for hair and 23 for eyes. The entries hold their
    // colours as text in sCode.
    pw::Color Skin(int i) { return HtmlColorOrTest(lists[21].Llist[std::size_t(i)].sCode); }
    static pw::Color HtmlColorOrTest(const std::string& s) { return figtest::Hex(s.c_str()); }
};

TEST_F(AvatarFigureTest, ConstructedState) {
    EXPECT_EQ(f.iLayerShirt, 1);
    EXPECT_EQ(f.iLayerGlass, 1);
    EXPECT_EQ(f.iLayerWing + f.iLayerShoes + f.iLayerNecklace + f.iLayerEarring, 0);
    EXPECT_EQ(f.V_ClothesMirror, (pw::Vec2{100, 100}));
    for (bool m : f.bMirror) EXPECT_FALSE(m);
    // A new figure has the wing in its normal order, 10. Reset turns the wing flag on and gives
    // order 1, so a fresh figure and a reset one are not the same.
    EXPECT_EQ(f.Layer(L::Wing).order, 10);
}

TEST_F(AvatarFigureTest, WearingPutsDrawingPositionAndMirror) {
    struct Case { int category; int entry; bool mirror; L base; const char* drawing; };
    // Both pants categories draw on the one Pants layer, each from its own folder. Tail entry 0
    // shows that the first entry is worn like any other.
    for (Case c : {Case{C::Mouth, 2, false, L::Mouth, "Images/Avatar/C/C002"}, Case{C::Shoes, 1, true, L::Shoes, "Images/Avatar/N/N001"},
                   Case{C::PantsJ, 3, false, L::Pants, "Images/Avatar/J/J003"}, Case{C::PantsK, 3, true, L::Pants, "Images/Avatar/K/K003"},
                   Case{C::Tail, 0, true, L::Tail, "Images/Avatar/U/U000"}}) {
        const auto& e = lists[std::size_t(c.category)].Llist[std::size_t(c.entry)];
        // Sets a depth beforehand. Wearing an item replaces x and y but must carry this z through
        // to the layer.
        f.V_ClothesPosition.z = 4;
        ASSERT_TRUE(f.ApplyClothes(c.category, c.entry, c.mirror));
        const FigureLayer& b = f.Layer(c.base);
        EXPECT_EQ(b.drawing, c.drawing);
        EXPECT_TRUE(b.shown);
        // A mirrored item with a list x of 12 ends up at -12 with an x scale of -100. The y
        // position and y scale are not affected.
        EXPECT_EQ(b.position, (pw::Vec3{float(c.mirror ? -e.iXPosition : e.iXPosition), float(e.iYPosition), 4}));
        EXPECT_EQ(b.scale, (pw::Vec2{c.mirror ? -100.f : 100.f, 100}));
        EXPECT_EQ(f.bMirror[std::size_t(c.category)], c.mirror);
        EXPECT_EQ(f.WornCode(c.category), e.sCode);
    }
    EXPECT_FALSE(f.ApplyClothes(C::Mouth, 4, false));   // not in the list: nothing changes
    EXPECT_FALSE(f.ApplyClothes(21, 0, false));         // palettes are not worn
    // The tail was the last item accepted, and the two refused calls must leave it in place.
    EXPECT_EQ(f.WornCode(C::Tail), "U000");
}

TEST_F(AvatarFigureTest, MirroredItemStaysMirrored) {
    // The list is edited after the figure was built, and the check below expects the figure to use
    // the new value. It therefore has to read these lists and not a copy made earlier.
    lists[C::Bag].Llist[0].iXPosition = 12;
    f.ApplyClothes(C::Bag, 0, true);
    EXPECT_EQ(f.Layer(L::Bag).position.x, -12);
    EXPECT_EQ(f.Layer(L::Bag).scale.x, -100);
    f.ApplyClothes(C::Necklace, 0, false);   // the toggle off affects only what is chosen next
    EXPECT_EQ(f.Layer(L::Bag).scale.x, -100);
    EXPECT_TRUE(f.bMirror[C::Bag]);
}

TEST_F(AvatarFigureTest, CompanionsFollowTheCode) {
    f.ApplyClothes(C::Eye, 2, false);
    // A companion drawing is named after the item's code plus a letter: L for the line, W for the
    // white and A for the accessory.
    EXPECT_EQ(f.Layer(L::EyeLine).drawing, "Images/Avatar/B/B002L");
    f.ApplyClothes(C::HairFront, 1, false);
    EXPECT_EQ(f.Layer(L::HairFrontLine).drawing, "Images/Avatar/F/F001L");
    EXPECT_EQ(f.Layer(L::HairFrontWhite).drawing, "Images/Avatar/F/F001W");
    struct Case { int category; L acc; };
    // Entry 1 comes before entry 2 on purpose: the accessory is hidden first and must then be
    // shown again.
    for (Case c : {Case{C::HairFront, L::HairFrontAcc}, Case{C::HairBack, L::HairBackAcc}, Case{C::HairAdd, L::HairAddAcc}}) {
        f.ApplyClothes(c.category, 1, false);   // no accessory drawing: hidden
        EXPECT_FALSE(f.Layer(c.acc).shown);
        f.ApplyClothes(c.category, 2, false);   // one exists: shown again
        EXPECT_TRUE(f.Layer(c.acc).shown);
        // The folder and first letter come from the category number, so category 5 gives 'F' and
        // the path "Images/Avatar/F/F002A".
        EXPECT_EQ(f.Layer(c.acc).drawing, std::string("Images/Avatar/") + char('A' + c.category) + "/" + char('A' + c.category) + "002A");
    }
    // Entry 2 was the last one worn in each hair category, so the lines must have moved on to 002
    // as well.
    EXPECT_EQ(f.Layer(L::HairBackLine).drawing, "Images/Avatar/G/G002L");
    EXPECT_EQ(f.Layer(L::HairAddLine).drawing, "Images/Avatar/H/H002L");
}

TEST_F(AvatarFigureTest, HatOrderFromItsCode) {
    f.ApplyClothes(C::Hat, 1, false);   // Q001U
    // The last letter of the code decides the order: U puts the hat at 37 and D at 2. Loading a
    // saved code must follow the same rule as choosing an item.
    EXPECT_EQ(f.Layer(L::Hat).order, 37);
    f.ApplyClothes(C::Hat, 0, false);   // Q000D
    EXPECT_EQ(f.Layer(L::Hat).order, 2);
    f.LoadData(L::Hat, C::Hat, "Q003U");
    EXPECT_EQ(f.Layer(L::Hat).order, 37);
}

TEST_F(AvatarFigureTest, PoseTintsAndLines) {
    f.iColorSkinIndex = 2;
    // The last two fields differ for the third pose only: it takes the skin tint when chosen but
    // turns white at the next skin change.
    struct Case { int entry; bool line; bool skinWhenChosen; bool skinAfterSkinChange; };
    // 0 "H" bare arms and 1 "O" arms holding a thing: line and skin tint kept, so the hands are hers
    // whatever she wears; 2 "X": line and skin when chosen, white at the next skin change.
    for (Case c : {Case{0, true, true, true}, Case{1, true, true, true}, Case{2, true, true, false}}) {
        // Black is planted first, so a tint found afterwards must have been set by the call under
        // test and not left over from the case before.
        f.Layer(L::PoseBase).tint = {0, 0, 0, 1};
        f.ChooseClothes(C::Pose, c.entry, false);
        // While a pose is worn the body uses its second drawing. Removing the pose, at the end of
        // this test, brings back Body1.
        EXPECT_EQ(f.Layer(L::Body).drawing, "Images/Avatar/Body2");
        EXPECT_EQ(f.Layer(L::PoseLine).shown, c.line) << c.entry;
        // The line drawing takes the code without its last letter and adds C, so "L001O" gives
        // "L001C".
        if (c.line) { EXPECT_EQ(f.Layer(L::PoseLine).drawing, "Images/Avatar/L/L00" + std::to_string(c.entry) + "C"); }
        EXPECT_EQ(f.Layer(L::PoseBase).tint, c.skinWhenChosen ? Skin(2) : pw::Color::white()) << c.entry;
        f.iColorSkinIndex = 3;
        // Changing the index tints nothing by itself. The new colour reaches the layers through
        // this call.
        f.ApplyColorSkin();
        EXPECT_EQ(f.Layer(L::PoseBase).tint, c.skinAfterSkinChange ? Skin(3) : pw::Color::white()) << c.entry;
        EXPECT_EQ(f.Layer(L::Face).tint, Skin(3));
        EXPECT_EQ(f.Layer(L::Body).tint, Skin(3));
        // Back to skin 2, which the next case expects when it chooses its pose.
        f.iColorSkinIndex = 2;
    }
    // Loading a saved pose sets no tint.
    f.Layer(L::PoseBase).tint = {0, 0, 0, 1};
    f.LoadData(L::PoseBase, C::Pose, "L000H");
    EXPECT_EQ(f.Layer(L::PoseBase).tint, (pw::Color{0, 0, 0, 1}));
    // Hidden by hand, so that it can only be shown again by LoadData.
    f.Layer(L::PoseLine).shown = false;
    f.LoadData(L::PoseBase, C::Pose, "L001O");
    EXPECT_TRUE(f.Layer(L::PoseLine).shown);
    EXPECT_EQ(f.Layer(L::PoseLine).drawing, "Images/Avatar/L/L001C");
    // Removing the pose puts the body back.
    ASSERT_TRUE(f.Remove(C::Pose));
    EXPECT_FALSE(f.Layer(L::PoseBase).shown);
    EXPECT_EQ(f.Layer(L::Body).drawing, "Images/Avatar/Body1");
}

TEST_F(AvatarFigureTest, ColoursTintExactlyTheirLayersAndPersist) {
    f.iColorHairIndex = 2;
    f.iColorEyeIndex = 1;
    f.ApplyColorHair();
    f.ApplyColorEye();
    // The hair palette holds its colours in pairs: index i uses entry 2i for the base and 2i+1 for
    // the line. Index 2 therefore reads entries 4 and 5.
    pw::Color base = figtest::Hex(lists[22].Llist[4].sCode.c_str()), line = figtest::Hex(lists[22].Llist[5].sCode.c_str());
    for (L l : {L::HairFrontBase, L::HairBackBase, L::HairAddBase}) EXPECT_EQ(f.Layer(l).tint, base);
    for (L l : {L::HairFrontLine, L::HairBackLine, L::HairAddLine}) EXPECT_EQ(f.Layer(l).tint, line);
    EXPECT_EQ(f.Layer(L::EyeBase).tint, figtest::Hex(lists[23].Llist[1].sCode.c_str()));
    // These layers keep their own colours. A hair or eye change must leave them white.
    for (L l : {L::HairFrontWhite, L::HairFrontAcc, L::HairBackAcc, L::HairAddAcc, L::EyeLine, L::PoseLine, L::Shirt})
        EXPECT_EQ(f.Layer(l).tint, pw::Color::white());
    // Tints stay when drawings change, and apply to hidden layers too.
    f.ApplyClothes(C::HairFront, 3, false);
    f.ApplyClothes(C::HairBack, 1, false);
    f.Remove(C::HairBack);
    f.iColorHairIndex = 0;
    f.ApplyColorHair();
    // The back hair was removed just above, yet its hidden base layer still takes the new colour.
    EXPECT_EQ(f.Layer(L::HairBackBase).tint, figtest::Hex(lists[22].Llist[0].sCode.c_str()));
    EXPECT_EQ(f.Layer(L::HairFrontLine).tint, figtest::Hex(lists[22].Llist[1].sCode.c_str()));
    // A palette entry that is no colour tints white; an index past the palette reads entry 0.
    f.iColorEyeIndex = 4;
    f.ApplyColorEye();
    EXPECT_EQ(f.C_Eye, pw::Color::white());
    f.iColorEyeIndex = 40;
    f.ApplyColorEye();
    EXPECT_EQ(f.C_Eye, figtest::Hex(lists[23].Llist[0].sCode.c_str()));
}

TEST_F(AvatarFigureTest, SwitchingLayers) {
    // Switching raises every one of these layers except the wing, which drops from 10 to 1.
    struct Case { int category; L layer; int normal, switched; };
    for (Case c : {Case{C::Shirt, L::Shirt, 20, 23}, Case{C::Shoes, L::Shoes, 19, 22}, Case{C::Necklace, L::Necklace, 24, 27},
                   Case{C::Earring, L::Earring, 28, 35}, Case{C::Glass, L::Glass, 30, 36}, Case{C::Wing, L::Wing, 10, 1}}) {
        int* flag = f.LayerFlag(c.category);
        // The flag pointer is checked before it is written through. It is the figure's own flag,
        // so the test can set values that SwitchLayer would not produce.
        ASSERT_TRUE(flag);
        *flag = 0;
        // Writing the flag directly does not move the layer, so the order has to be applied here.
        // SwitchLayer does both.
        f.AdjustLayer();
        EXPECT_EQ(f.Layer(c.layer).order, c.normal);
        f.SwitchLayer(c.category);
        EXPECT_EQ(*flag, 1);
        EXPECT_EQ(f.Layer(c.layer).order, c.switched);
        f.SwitchLayer(c.category);
        EXPECT_EQ(f.Layer(c.layer).order, c.normal);
        *flag = 7;   // any nonzero value selects the switched order and negates to 0
        f.AdjustLayer();
        EXPECT_EQ(f.Layer(c.layer).order, c.switched);
        f.SwitchLayer(c.category);
        EXPECT_EQ(*flag, 0);
    }
    // Goes through all 21 wearable categories. SwitchLayer must return false for the ones that
    // have no second order.
    for (int c = 0; c < 21; ++c) EXPECT_EQ(f.SwitchLayer(c), IsSwitchable(c)) << c;
}

TEST_F(AvatarFigureTest, OnlyRemovableCategoriesRemove) {
    for (int c = 0; c < 21; ++c) {
        f.ApplyClothes(c, 0, false);
        // Six categories refuse removal, which leaves 15 that allow it. Each one is put on first,
        // so a refusal is tested with something worn.
        bool removable = c != C::Eyebrow && c != C::Eye && c != C::Face && c != C::HairFront && c != C::PantsJ && c != C::PantsK;
        EXPECT_EQ(f.Remove(c), removable) << c;
        EXPECT_EQ(f.IsWorn(c), !removable) << c;
    }
    // Companions hide with their base; the mirror flag stays.
    f.ApplyClothes(C::HairBack, 0, true);
    f.Remove(C::HairBack);
    // Only the base was removed, but its line must count as not visible too.
    EXPECT_FALSE(f.IsVisible(L::HairBackLine));
    EXPECT_TRUE(f.bMirror[C::HairBack]);
}

TEST_F(AvatarFigureTest, ResetGivesTheDefaultFigure) {
    // These four lines disturb the wing, hat, skin colour and earring flag, so that the checks
    // below can't pass on the state the figure was built with.
    f.ApplyClothes(C::Wing, 1, true);
    f.ApplyClothes(C::Hat, 1, false);
    f.iColorSkinIndex = 3;
    f.iLayerEarring = 1;
    f.Reset();
    EXPECT_EQ(f.iLayerWing, 1);
    // The wing is hidden after a reset, yet its layer already has the switched order, ready for
    // the next wing.
    EXPECT_EQ(f.Layer(L::Wing).order, 1);
    EXPECT_FALSE(f.Layer(L::Wing).shown);
    // Shirt and glass return to their switched orders, 23 and 36. The earring returns to its
    // normal order, 28, although its flag had been set to 1.
    EXPECT_EQ(f.Layer(L::Shirt).order, 23);
    EXPECT_EQ(f.Layer(L::Earring).order, 28);
    EXPECT_EQ(f.Layer(L::Glass).order, 36);
    EXPECT_EQ(f.Layer(L::Body).drawing, "Images/Avatar/Body1");
    EXPECT_EQ(f.Layer(L::Face).tint, Skin(0));
    for (L l : {L::HairBackBase, L::HairAddBase, L::Tail, L::Wing, L::FaceAdorment, L::Socks, L::Shoes, L::Necklace, L::PoseBase,
                L::Earring, L::Bag, L::Glass, L::Hat})
        EXPECT_FALSE(f.Layer(l).shown) << AvatarLayerName(l);
    for (int c : {C::PantsJ, C::Shirt, C::HairFront, C::Face, C::Mouth, C::Eye, C::Eyebrow}) {
        EXPECT_TRUE(f.IsWorn(c));
        EXPECT_EQ(f.WornCode(c), lists[std::size_t(c)].Llist[0].sCode);
        EXPECT_FALSE(f.bMirror[std::size_t(c)]);
    }
    // The last item put was the eyebrow, unmirrored.
    EXPECT_EQ(f.V_ClothesPosition.x, float(lists[C::Eyebrow].Llist[0].iXPosition));
    EXPECT_EQ(f.V_ClothesMirror, (pw::Vec2{100, 100}));
}

TEST_F(AvatarFigureTest, SavedCodeNoLongerInItsListWearsEntryZero) {
    // LoadData has no mirror argument. It reads the category's mirror flag, so the flag must be
    // set before the call.
    f.bMirror[C::Socks] = true;
    // An unknown code still returns true, because entry 0 is worn in its place.
    ASSERT_TRUE(f.LoadData(L::Socks, C::Socks, "M099"));
    const auto& e0 = lists[C::Socks].Llist[0];
    EXPECT_EQ(f.WornCode(C::Socks), e0.sCode);
    // The fallback entry is placed with its own offsets, and x is negated because the mirror flag
    // still applies.
    EXPECT_EQ(f.Layer(L::Socks).position, (pw::Vec3{float(-e0.iXPosition), float(e0.iYPosition), 0}));
    EXPECT_EQ(f.Layer(L::Socks).scale.x, -100);
    // A code that is in the list must replace the fallback, so the earlier miss leaves nothing
    // behind.
    ASSERT_TRUE(f.LoadData(L::Socks, C::Socks, "M002"));
    EXPECT_EQ(f.WornCode(C::Socks), "M002");
}

} // namespace
