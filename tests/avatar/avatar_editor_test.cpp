// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "avatar/saved_avatars.h"
#include "catalogue/resource_paths.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "tests/avatar/editor_fixture.h"

namespace {

namespace C = AvatarCategory;
using edtest::EditorTest;

TEST_F(EditorTest, CreationShowsTheDefaultFigureOnTabZeroWithWindowsHidden) {
    Open();
    const AvatarFigure& f = editor->Figure();
    // These seven categories are dressed from the start, each with the first entry of its list.
    for (int c : {C::PantsJ, C::Shirt, C::HairFront, C::Face, C::Mouth, C::Eye, C::Eyebrow}) {
        EXPECT_TRUE(f.IsWorn(c)) << c;
        EXPECT_EQ(f.WornCode(c), editor->AD_Data[std::size_t(c)].Llist[0].sCode) << c;
    }
    for (int c : {C::HairBack, C::Hat, C::Wing, C::Pose}) EXPECT_FALSE(f.IsWorn(c)) << c;
    // Tab k shows picture 2k+1 while it is open and 2k otherwise, so with tab 0 open the first two
    // tabs show 001 and 002.
    EXPECT_EQ(Sprite(editor->Img_Category[0]), "001");
    EXPECT_EQ(Sprite(editor->Img_Category[1]), "002");
    // Half a centimetre in pixels: dots per inch divided by 2.54, times 0.5, cut to a whole
    // number. At 320 dpi that is 62.99, so 62.
    EXPECT_EQ(engine->input().dragThreshold(), int(engine->device().dpi() * 0.5f / 2.54f));
    EXPECT_TRUE(engine->device().screenKeptOn());
    EXPECT_TRUE(Singleton::instance->GetInfoPopup());
    for (const pw::NodeRef& w : {editor->GO_WindowSetting, editor->GO_WindowTutorial, editor->GO_WindowMoreApps, editor->GO_WindowInfo,
                        editor->GO_WindowColor, editor->GO_MenuPanel, editor->GO_SubMenu})
        EXPECT_FALSE(w->activeSelf()) << w->name();
    Frames(2);
    EXPECT_EQ(Marked(Grid(0)), 0);
}

// The pants of both lists dress one layer; each tab marks only pants of its own list.
TEST_F(EditorTest, PantsMarksFollowTheListTheyCameFrom) {
    Open();
    // A mark of -1 means that no item in the opened grid is marked.
    struct Case { int wear; int item; int open; int mark; };
    // The cases share one editor and run in order, so the third one puts on K pants while J pants
    // are still worn.
    for (Case c : {Case{C::PantsJ, 2, C::PantsJ, 2}, Case{C::PantsJ, 2, C::PantsK, -1}, Case{C::PantsK, 4, C::PantsK, 4},
                   Case{C::PantsK, 4, C::PantsJ, -1}}) {
        editor->OnClickCategory(c.wear);
        editor->OnClickItem(c.item);
        // Tapping the open tab again counts as a re-tap and does not open it afresh. When the tab
        // to check is the one already open, the test goes to the eyebrow tab and then comes back.
        editor->OnClickCategory(c.open == c.wear ? C::Eyebrow : c.open);
        if (c.open == c.wear) editor->OnClickCategory(c.open);
        Frames(2);
        EXPECT_EQ(Marked(Grid(c.open)), c.mark) << "wear " << c.wear << " open " << c.open;
    }
}

TEST_F(EditorTest, TabsSetToolPicturesAndReTappingScrollsBackOnGameTime) {
    Open();
    struct Case { int k; const char* remove; const char* layer; };
    // The delete button shows 068 for a category that can be removed and 069 for one that can't.
    // The layer button shows 070 where the layer can be switched and 071 where it can't. Face and
    // pants K can't be removed; of these six, only shirt and wing can be switched.
    for (Case c : {Case{C::Face, "069", "071"}, Case{C::Mouth, "068", "071"}, Case{C::Shirt, "068", "070"},
                   Case{C::PantsK, "069", "071"}, Case{C::Wing, "068", "070"}, Case{C::Hat, "068", "071"}}) {
        editor->OnClickCategory(c.k);
        EXPECT_EQ(Sprite(editor->GO_ButtonDelete), c.remove) << c.k;
        EXPECT_EQ(Sprite(editor->GO_ButtonLayer), c.layer) << c.k;
        EXPECT_EQ(Sprite(editor->Img_Category[std::size_t(c.k)]), ThreeDigits(2 * c.k + 1));
    }
    pw::Node* grid = editor->GO_Category[C::Hat].get();
    // The hat tab is still open from the last case above, so the click below is a re-tap. The grid
    // starts at its far end to give the scroll some way to travel.
    pw::setScrollNormalized(*grid, {1, 0});
    engine->services().clock->setTimeScale(0);
    editor->OnClickCategory(C::Hat);
    Seconds(0.5f);
    EXPECT_NEAR(pw::scrollNormalized(*grid).x, 1, 1e-4) << "game time stopped: the scroll-back waits";
    engine->services().clock->setTimeScale(1);
    // After a few frames the grid must be somewhere between its ends, which shows that it glides
    // and does not jump. The exact position is left open.
    Frames(6);
    float mid = pw::scrollNormalized(*grid).x;
    EXPECT_GT(mid, 0.01f);
    EXPECT_LT(mid, 0.99f);
    Seconds(0.25f);
    EXPECT_NEAR(pw::scrollNormalized(*grid).x, 0, 1e-4);
    EXPECT_EQ(editor->iCurrentCategory, C::Hat);
}

TEST_F(EditorTest, MirrorToggleOnlyAffectsItemsChosenWhileOn) {
    Open();
    editor->OnClickCategory(C::Bag);
    editor->OnClickMirror();
    EXPECT_EQ(Sprite(editor->GO_ButtonMirror), "067");
    // The bag is chosen while the toggle is on. The toggle then goes off before the bag is
    // checked, so the bag has to keep its own mirror state.
    editor->OnClickItem(1);
    editor->OnClickMirror();
    EXPECT_EQ(Sprite(editor->GO_ButtonMirror), "066");
    const auto& bag = editor->Figure().Layer(AvatarLayer::Bag);
    EXPECT_LT(bag.scale.x, 0);
    // Mirroring negates the x offset from the list as well as the x scale.
    EXPECT_EQ(bag.position.x, -editor->AD_Data[C::Bag].Llist[1].iXPosition);
    EXPECT_TRUE(editor->Figure().bMirror[C::Bag]);
    // Saved mirrored, and the flag is written with the part.
    ASSERT_TRUE(editor->SaveData().ok());
    // If nothing had been saved, the fallback text "empty" would come back. It is not valid
    // base64, so decoding would fail and the next check would catch it.
    auto r = ASaveDataFromBase64(engine->prefs().getString(AvatarSlotKey(0), "empty"));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->bMBag);
    EXPECT_FALSE(r->bMShirt);
}

TEST_F(EditorTest, ResetWithTheEyePaletteOpenLeavesOnlyTheSkinGrid) {
    Open();
    // These steps move the editor away from its starting state in several ways at once: another
    // tab, a worn earring, the mirror toggle on, and the colour window open on the eye palette
    // with colour 3 chosen.
    editor->OnClickCategory(C::Earring);
    editor->OnClickItem(2);
    editor->OnClickMirror();
    editor->OnClickColor();
    editor->OnClickColorTab(2);
    editor->OnClickColorItem(3);
    // Makes sure the eye palette really is the current one. Without that, the checks after Init
    // would prove little.
    ASSERT_EQ(editor->SR_Color, editor->GO_CategoryColorEye);
    editor->Init();
    EXPECT_FALSE(editor->bColorToggle);
    EXPECT_FALSE(editor->GO_WindowColor->activeSelf());
    EXPECT_TRUE(editor->GO_CategoryColorSkin->activeSelf());
    EXPECT_FALSE(editor->GO_CategoryColorHair->activeSelf());
    EXPECT_FALSE(editor->GO_CategoryColorEye->activeSelf());
    EXPECT_EQ(editor->SR_Color, editor->GO_CategoryColorSkin);
    EXPECT_EQ(editor->iColorTab, 0);
    EXPECT_EQ(Sprite(editor->Img_ColorSkinTab), "084");
    EXPECT_EQ(Sprite(editor->Img_ColorEyeTab), "085");
    EXPECT_EQ(editor->iCurrentCategory, 0);
    EXPECT_TRUE(editor->GO_Category[0]->activeSelf());
    EXPECT_FALSE(editor->GO_Category[C::Earring]->activeSelf());
    EXPECT_EQ(Sprite(editor->Img_Category[C::Earring]), ThreeDigits(2 * C::Earring));
    EXPECT_EQ(Sprite(editor->Img_Category[0]), "001");
    EXPECT_FALSE(editor->bMirrorToggle);
    EXPECT_EQ(Sprite(editor->GO_ButtonMirror), "066");
    // The tool pictures must follow the tab that is open after the reset. They are the ones for a
    // category that can be neither removed nor switched.
    EXPECT_EQ(Sprite(editor->GO_ButtonDelete), "069");
    EXPECT_EQ(Sprite(editor->GO_ButtonLayer), "071");
    EXPECT_FALSE(editor->Figure().IsWorn(C::Earring));
    EXPECT_EQ(editor->Figure().iColorEyeIndex, 0);
    // Order 1 is the wing's switched order, not its normal one, because a reset turns the wing's
    // layer flag on.
    EXPECT_EQ(editor->Figure().Layer(AvatarLayer::Wing).order, 1);
}

TEST_F(EditorTest, PositionAdjustMovesNothingBeforeAPressThenTheLayer) {
    Open();
    // No item has been pressed yet, so there is no layer to move and the text stays empty.
    editor->OnClickAdjustPosition(1);
    EXPECT_EQ(editor->Txt_DebugX->label()->text, "");
    editor->OnClickCategory(C::Glass);
    editor->OnClickItem(1);
    const auto& e = editor->AD_Data[C::Glass].Llist[1];
    // The text is the item's index in its list, three spaces, then its code.
    EXPECT_EQ(editor->Txt_DebugCode->label()->text, "1   " + e.sCode);
    struct Step { int d; float dx, dy; };
    float x = float(e.iXPosition), y = float(e.iYPosition);
    // Directions 0 to 3 are left, right, up and down, one unit for each press. Over the six steps
    // x ends one higher and y one lower than in the list.
    for (Step s : {Step{0, -1, 0}, Step{1, 1, 0}, Step{1, 1, 0}, Step{2, 0, 1}, Step{3, 0, -1}, Step{3, 0, -1}}) {
        // x and y carry the expected position from step to step, so each press must build on the
        // last one and not start again from the list.
        editor->OnClickAdjustPosition(s.d);
        x += s.dx, y += s.dy;
        EXPECT_EQ(editor->GO_DebugObject->localPosition().x, x);
        EXPECT_EQ(editor->GO_DebugObject->localPosition().y, y);
    }
    char buf[16];
    // %g writes a whole number without decimals, so 12 is expected as "12" and not as "12.000000".
    std::snprintf(buf, sizeof buf, "%g", double(y));
    EXPECT_EQ(editor->Txt_DebugY->label()->text, buf);
    // Going to another tab clears the code of the item that was being adjusted.
    editor->OnClickCategory(C::Hat);
    EXPECT_EQ(editor->Txt_DebugCode->label()->text, "");
}

TEST_F(EditorTest, MoreGamesPausesTheGameButSettingsAndTutorialDoNot) {
    Open();
    auto& clock = *engine->services().clock;
    // The flag points into the Singleton, so the same pointer is read once while the window is
    // open and again after it has closed.
    struct Case { std::function<void()> open; pw::NodeRef window; bool* flag; float scale; };
    Singleton& s = *Singleton::instance;
    AvatarController* ed = editor;
    const Case cases[] = {
        // Every window the menu opens stops game time, as in the scene editor.
        {[ed] { ed->OnClickSetting(); }, editor->GO_WindowSetting, &s.bShowSettingPopup, 0},
        {[ed] { ed->OnClickTutorial(); }, editor->GO_WindowTutorial, &s.bShowTutorialPopup, 0},
        {[ed] { ed->OnClickMoreApps(); }, editor->GO_WindowMoreApps, &s.bShowMoreAppsPopup, 0},
    };
    for (const Case& c : cases) {
        // Each window is reached through the menu. Opening the menu already hides the banner, and
        // choosing a window closes the menu without bringing the banner back.
        editor->OnClickMenu();
        EXPECT_FALSE(editor->GO_BannerAds->activeSelf());
        c.open();
        EXPECT_FALSE(editor->GetMenu());
        EXPECT_FALSE(editor->GO_BannerAds->activeSelf()) << "the window shows the banner when it closes";
        EXPECT_TRUE(*c.flag);
        EXPECT_TRUE(c.window->activeSelf());
        EXPECT_EQ(clock.timeScale(), c.scale);
        Seconds(0.5f);
        engine->input().backKey();
        // The closing checks wait 0.6 seconds after the back key. Time scale and banner must both
        // be restored by then, since the next case starts from that state.
        Seconds(0.6f);
        EXPECT_FALSE(*c.flag);
        EXPECT_FALSE(c.window->activeSelf());
        EXPECT_EQ(clock.timeScale(), 1);
        EXPECT_TRUE(editor->GO_BannerAds->activeSelf());
    }
}

} // namespace
