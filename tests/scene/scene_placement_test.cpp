// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "catalogue/resource_paths.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace C = SceneCategory;
using scenetest::SceneTest;

using ScenePlacementTest = SceneTest;

// Checks what the editor sets up when it opens and what it builds when items are placed, loaded or
// cleared. The tests call the scene's click handlers directly, without a finger, and mostly take
// their expected sizes, positions and pictures from GetSceneData. That list is indexed by
// category, then by entry. Placing goes through a tab, an item click and one frame, while loading
// adds a mirror flag, builds the item and names the category afterwards.
TEST_F(ScenePlacementTest, CreationLeavesEverythingEmptyAndSetsTheDragThreshold) {
    EXPECT_EQ(scene->GetCurrentCategory(), 0);
    EXPECT_EQ(scene->GetBackgroundIndex(), 0);
    EXPECT_EQ(scene->GetSceneData().size(), 5u);
    // Half a centimetre in pixels: dpi counts pixels per inch, and an inch is 2.54 cm. At 300 dpi
    // that is 150 / 2.54 = 59.06, cut down to 59.
    EXPECT_EQ(engine->input().dragThreshold(), int(engine->device().dpi() * 0.5f / 2.54f));
    EXPECT_EQ(engine->recordedAudio()->currentMusic(), "Music/Scene");
    EXPECT_TRUE(Singleton::instance->GetInfoPopup());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf());
    // Category 0 is open at the start, so its tab shows the selected picture, 043, where the
    // unselected one is 042.
    EXPECT_EQ(pwtest::findNode(*engine, "Img_Category0")->picture()->name(), "043");
}

TEST_F(ScenePlacementTest, ADueFullScreenAdvertShowsAtCreationAndOnATabOtherwiseTheCountingRuns) {
    Singleton& s = *Singleton::instance;
    EXPECT_EQ(s.GetShowAdFull(), 0) << "created with no advert due: counting";
    // 1 marks an advert as due, 0 means the counting runs, and -1 is what remains once the advert
    // was shown. The screen is opened again because SetUp has already created the editor once with
    // none due.
    s.iShowAdFull = 1;
    ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
    Frames(2);
    EXPECT_EQ(s.GetShowAdFull(), -1) << "shown at creation, the counting not started";
    scene = Find<SceneController>();
    ASSERT_TRUE(scene);
    // The advert at creation left -1 here, so another one has to be made due before the tab can
    // show it.
    s.iShowAdFull = 1;
    scene->OnClickCategory(C::Pet);
    EXPECT_EQ(s.GetShowAdFull(), -1) << "shown on the tab";
}

TEST_F(ScenePlacementTest, TheScreenStaysAwakeOnlyWhileTheEditorIsOpen) {
    EXPECT_TRUE(engine->device().screenKeptOn());
    ASSERT_TRUE(pwtest::openScreen(*engine, "02.Main"));
    Frames(2);
    EXPECT_FALSE(engine->device().screenKeptOn());
}

TEST_F(ScenePlacementTest, TabsShowOneGridAndTheMirrorToggleOnlyAffectsLaterPlacements) {
    // Category 0 is left out on purpose of the list, so its tab must show the unselected picture
    // each time round.
    for (int c : {3, 5, 1}) {
        scene->OnClickCategory(c);
        Frames(1);
        EXPECT_EQ(scene->GetCurrentCategory(), c);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(pwtest::findNode(*engine, "GO_Category" + std::to_string(std::size_t(k - 1) + 1))->activeSelf(), k == c) << c << " " << k;
            // Each tab has a pair of pictures: 42 + 2 * k when unselected and the next number when
            // selected. Tab 3 thus shows 049 while open and 048 otherwise.
            EXPECT_EQ(pwtest::findNode(*engine, "Img_Category" + std::to_string(std::size_t(k)))->picture()->name(), ThreeDigits(42 + 2 * k + (k == c))) << c;
        }
        EXPECT_EQ(pwtest::findNode(*engine, "Img_Category0")->picture()->name(), "042");
    }
    // Placed before the toggle and checked after it, so its scale of 1 shows that existing items
    // are left alone.
    pw::Node* plain = Place(C::Etc, 1);
    scene->OnClickMirror();
    EXPECT_EQ(pwtest::findNode(*engine, "GO_ButtonMirror")->picture()->name(), "067");
    pw::Node* flipped = Place(C::Etc, 1);
    EXPECT_EQ(plain->localScale().x, 1);
    EXPECT_EQ(flipped->localScale().x, -1);
    EXPECT_FALSE(scene->GetListMEtc(0));
    EXPECT_TRUE(scene->GetListMEtc(1));
    scene->OnClickMirror();
    EXPECT_EQ(pwtest::findNode(*engine, "GO_ButtonMirror")->picture()->name(), "066");
}

TEST_F(ScenePlacementTest, EachItemCategoryHasItsOwnLimitOf150) {
    Place(C::Etc, 0, 150);
    ASSERT_EQ(scene->GetListEtc().size(), 150u);
    EXPECT_FALSE(info->node()->activeSelf());
    // Counted after the 150 placements, so that only a click from the refused one could change it.
    int clicks = EffectCount("Sounds/Click");
    scene->OnClickItem(1);
    Frames(1);
    EXPECT_EQ(scene->GetListEtc().size(), 150u);
    EXPECT_EQ(scene->GetListEtc().size(), 150u);
    EXPECT_TRUE(info->node()->activeSelf());
    EXPECT_EQ(info->Txt_Info->label()->text, "Item max limit reached. : 150");
    EXPECT_TRUE(info->GO_ButtonOkay->activeSelf());
    EXPECT_EQ(EffectCount("Sounds/Click"), clicks) << "a refused placement plays no click";
    EXPECT_EQ(EffectCount("Sounds/Warning"), 1);
    info->OnClickClose();
    Seconds(0.6f);
    Place(C::Pet, 0);
    EXPECT_EQ(scene->GetListPet().size(), 1u);
}

TEST_F(ScenePlacementTest, NamesAndDepthValuesFollowTheCategory) {
    Place(C::Etc, 3, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene->GetListEtc()[std::size_t(i)].get()->name(), "Image_Etc" + std::to_string(i));
        // Depth is the category's base plus the index, here 1350, 1351 and 1352, so no two items
        // share one. The sibling order follows the same index.
        EXPECT_EQ(scene->GetListEtc()[std::size_t(i)].get()->localPosition().z, 1350 + i);
        EXPECT_EQ(scene->GetListEtc()[std::size_t(i)].get()->parent(), pwtest::findNode(*engine, "GO_Etc"));
        EXPECT_EQ(scene->GetListEtc()[std::size_t(i)].get()->siblingIndex(), i);
    }
    struct Case { int category; const char* name; float depth; const char* tag; };
    // One item per category, so each depth is the bare base with index 0.
    for (Case c : {Case{C::Pet, "Image_Pet0", 1200, "Pet"}, Case{C::SpeechBubble, "Image_SpeechBubble0", 1050, "SpeechBubble"},
                   Case{C::Font, "Image_Font0", 1650, "Font"}}) {
        pw::Node* n = Place(c.category, 0);
        // Place returns null when the category's list is empty, so this stops the test before the
        // node is used.
        ASSERT_TRUE(n) << c.name;
        EXPECT_EQ(n->name(), c.name);
        EXPECT_EQ(n->localPosition().z, c.depth) << c.name;
        EXPECT_EQ(n->tag(), c.tag);
        EXPECT_TRUE(n->activeInHierarchy());
        // A node lacking one of these four handlers could not take its full part in a press and
        // drag.
        EXPECT_TRUE(n->handlers().onDown && n->handlers().onUp && n->handlers().onBeginDrag && n->handlers().onDrag);
    }
}

TEST_F(ScenePlacementTest, NodeTakesTheEntrysSizeTouchBoxPositionAndPicture) {
    pw::Node* n = Place(C::Etc, 7);
    const SceneData::Contents& e = scene->GetSceneData()[0].Llist[7];
    // The picture name below is written out as text, so the test stops here if entry 7 is a
    // different one.
    ASSERT_EQ(e.sCode, "B0070");
    EXPECT_EQ(n->picture()->name(), "B0070");
    EXPECT_EQ(n->picture()->name().find("(Clone)"), std::string::npos);
    EXPECT_EQ(n->size().x, e.iWidth);
    EXPECT_EQ(n->size().y, e.iHeight);
    EXPECT_EQ(n->collider()->size.x, e.iWidthCollider);
    EXPECT_EQ(n->collider()->size.y, e.iHeightCollider);
    EXPECT_EQ(n->collider()->offset.x, e.iOffsetX);
    EXPECT_EQ(n->localPosition().x, e.iXPosition);
    EXPECT_EQ(n->localPosition().y, e.iYPosition);
    EXPECT_FALSE(n->animation()->playing);
    EXPECT_EQ(Place(C::Pet, 12)->picture()->name(), "C0120");
}

TEST_F(ScenePlacementTest, AnimatedEntriesPlayTheirClip) {
    const auto& list = scene->GetSceneData()[0].Llist;
    int animated = -1;
    // Ends at the first animated entry. If there is none the index stays -1, and the test is
    // skipped instead of failing.
    for (std::size_t i = 0; i < list.size() && animated < 0; ++i)
        if (KindOfSceneEntry(list[i].sCode) == SceneEntryKind::Animated) animated = int(i);
    if (animated < 0) GTEST_SKIP() << "no animated Etc entry";
    // For this category the position in the list is also the number that Place takes, unlike
    // bubbles, which use two entries each.
    pw::Node* n = Place(C::Etc, animated);
    ASSERT_TRUE(n->animation()->clip);
    EXPECT_TRUE(n->animation()->playing);
    EXPECT_EQ(n->animation()->clip->path, SceneAnimationPath('B', list[std::size_t(animated)].sCode));
}

TEST_F(ScenePlacementTest, MirroredBubbleIsFlippedButItsTextReadsLeftToRight) {
    if (scene->GetMirrorToggle() != true) scene->OnClickMirror();
    pw::Node* n = Place(C::SpeechBubble, 1);
    if (scene->GetMirrorToggle() != false) scene->OnClickMirror();
    pw::Node* plain = Place(C::SpeechBubble, 1);
    EXPECT_EQ(n->localScale().x, -1);
    EXPECT_TRUE(scene->GetListMSpeechBubble(0));
    EXPECT_FALSE(scene->GetListMSpeechBubble(1));
    EXPECT_EQ(plain->localScale().x, 1);
    for (pw::Node* b : {n, plain}) {
        pw::Node* field = b->find("IF_SpeechBubble");
        ASSERT_TRUE(field);
        // World scale multiplies down the tree. The mirrored bubble has -1, so its field must have
        // a negative x scale of its own to come out positive and keep the text readable.
        EXPECT_GT(field->world().scale.x, 0) << b->name();
        EXPECT_FALSE(field->inputField()->interactable) << "the text opens only on a tap";
    }
    // Bubble k takes entries 2k and 2k + 1.
    const auto& list = scene->GetSceneData()[2].Llist;
    pw::Node* field = plain->find("IF_SpeechBubble");
    // For bubble 1, entry 2 describes the bubble and entry 3 its text field.
    EXPECT_EQ(plain->size().x, list[2].iWidth);
    EXPECT_EQ(plain->picture()->name(), list[2].sCode);
    EXPECT_EQ(field->size().x, list[3].iWidth);
    EXPECT_EQ(field->localPosition().x, list[3].iXPosition);
    EXPECT_EQ(field->localPosition().y, list[3].iYPosition);
    EXPECT_EQ(field->localPosition().z, plain->localPosition().z);
    // The code of a text entry is a colour for the letters, not the name of a picture.
    pw::Color expected = HtmlColorOr(list[3].sCode);
    EXPECT_EQ(field->inputField()->textNode.get()->label()->color.r, expected.r);
    EXPECT_EQ(field->inputField()->textNode.get()->label()->color.b, expected.b);
}

TEST_F(ScenePlacementTest, ColourBackgroundIsTintedAndFilledAStillOneTiledAndWhite) {
    const auto& list = scene->GetSceneData()[4].Llist;
    int colour = -1, still = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneEntryKind k = KindOfSceneEntry(list[i].sCode);
        // White is passed over because it equals the plain tint expected of a still background, so
        // it could not show that the tint was applied.
        if (k == SceneEntryKind::Color && colour < 0 && list[i].sCode != "#FFFFFF") colour = int(i);
        if (k == SceneEntryKind::Still && still < 0) still = int(i);
    }
    ASSERT_TRUE(colour >= 0 && still >= 0);
    if (scene->GetCurrentCategory() != C::Background) scene->OnClickCategory(C::Background);
    scene->OnClickBackground(colour);
    // The reference is used again after the second click, as the node keeps its picture and only
    // the contents change.
    pw::Picture& pic = *pwtest::findNode(*engine, "GO_Background")->picture();
    EXPECT_EQ(pic.mode, pw::DrawMode::Filled);
    pw::Color tint = HtmlColorOr(list[std::size_t(colour)].sCode);
    EXPECT_EQ(pic.tint.r, tint.r);
    EXPECT_EQ(pic.tint.g, tint.g);
    EXPECT_EQ(pic.name(), "Background");
    EXPECT_EQ(scene->GetBackgroundIndex(), colour);
    scene->OnClickBackground(still);
    EXPECT_EQ(pic.mode, pw::DrawMode::Tiled);
    // Picking a still background must reset the tint to white, or the colour chosen before would
    // stain the picture.
    EXPECT_EQ(pic.tint.r, 1);
    EXPECT_EQ(pic.tint.b, 1);
    EXPECT_EQ(pic.name(), list[std::size_t(still)].sCode);
    EXPECT_EQ(scene->GetBackgroundIndex(), still);
}

TEST_F(ScenePlacementTest, InitMultiItemsEmptiesEveryListAndKeepsTheBackground) {
    // Any index but 0, the one at creation, so that a background reset by mistake would show.
    scene->ApplyBackground(3);
    Place(C::Etc, 1, 2);
    Place(C::Pet, 1);
    Place(C::SpeechBubble, 0);
    Place(C::Font, 2);
    scene->InitMultiItems();
    Frames(1);
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) EXPECT_TRUE(scene->GetList(c).empty()) << c;
    EXPECT_TRUE(scene->GetListAvatarInfo().empty());
    // Empty lists alone would not reveal nodes left behind in the tree, so the children of the
    // four parents are counted as well.
    EXPECT_EQ(pwtest::findNode(*engine, "GO_Etc")->childCount() + pwtest::findNode(*engine, "GO_Pet")->childCount() + pwtest::findNode(*engine, "GO_SpeechBubble")->childCount() +
                  pwtest::findNode(*engine, "GO_Font")->childCount(),
              0u);
    EXPECT_EQ(scene->GetBackgroundIndex(), 3);
}

TEST_F(ScenePlacementTest, RebuiltItemsTakeTheLastMirrorFlagAndAreNamedOnRequest) {
    // The flag has to be added before the item is built, because the new node takes the last flag
    // in its category's list.
    scene->AddListMSpeechBubble(true);
    // The 4 is an index into the entries, not a bubble number as in Place. It belongs to bubble 2,
    // which takes entries 4 and 5.
    scene->LoadMultiItem(C::SpeechBubble, 4, 10, -20, "Hello");
    scene->AddListMEtc(false);
    scene->LoadMultiItem(C::Etc, 5, 30, 40, "");
    // Naming is a separate step for each category and runs after its items are built. The names
    // and depths below are checked only once it has run.
    scene->LoadChangeItemsName(C::SpeechBubble);
    scene->LoadChangeItemsName(C::Etc);
    ASSERT_EQ(scene->GetListSpeechBubble().size(), 1u);
    pw::Node* b = scene->GetListSpeechBubble()[0].get();
    EXPECT_EQ(b->name(), "Image_SpeechBubble0");
    EXPECT_EQ(b->localScale().x, -1);
    EXPECT_EQ(b->localPosition().x, 10);
    EXPECT_EQ(b->localPosition().z, 1050);
    EXPECT_EQ(b->picture()->name(), scene->GetSceneData()[2].Llist[4].sCode);
    EXPECT_EQ(b->find("IF_SpeechBubble")->inputField()->text, "Hello");
    EXPECT_EQ(scene->GetListEtc()[0].get()->picture()->name(), "B0050");
    EXPECT_EQ(scene->GetListEtc()[0].get()->localPosition().z, 1350);
}

TEST_F(ScenePlacementTest, ABubbleTextHasTheBubblesDepthWhetherPlacedOrLoaded) {
    Place(C::SpeechBubble, 1);
    // No flag is added first, so the last one in the list is that of the bubble just placed.
    scene->LoadMultiItem(C::SpeechBubble, 2, 0, 0, "Hi");
    scene->LoadChangeItemsName(C::SpeechBubble);
    ASSERT_EQ(scene->GetListSpeechBubble().size(), 2u);
    for (const PlacedObject& p : scene->GetListSpeechBubble()) {
        pw::Node* b = p.get();
        EXPECT_EQ(b->find("IF_SpeechBubble")->localPosition().z, b->localPosition().z) << b->name();
    }
    // The comparison in the loop would also pass if both depths were 0, so the loaded bubble is
    // checked to have a real one.
    EXPECT_NE(scene->GetListSpeechBubble()[1].get()->localPosition().z, 0);
}

} // namespace
