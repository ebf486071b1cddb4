// SPDX-License-Identifier: MIT
#include <functional>

#include <gtest/gtest.h>

#include "catalogue/resource_paths.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace C = SceneCategory;
using scenetest::SceneTest;

// Drives placed objects with a simulated finger and checks both the nodes on screen and the
// records the scene keeps of them. A test places items through the fixture, presses on or beside a
// touch box, moves and releases, then reads the drag controller, the trash and the scene's lists.
// Press, MoveTo and Release each run one frame, so a check that follows sees the state after that
// input was handled. The two helpers look the trash area up by name on each call and keep no
// pointer between frames.
class SceneDragTest : public SceneTest {
protected:
    // The result is in world units, which is what MoveTo and Release expect, since they convert to
    // screen units themselves. It is the node's own position, without the collider offset that
    // TouchCentre adds.
    pw::Vec2 TrashCentre() {
        pw::Vec3 p = pwtest::findNode(*engine, "GO_TrashArea")->worldPosition();
        return {p.x, p.y};
    }
    // Compares all four channels exactly, alpha included. That works only while the tint holds the
    // very values HtmlColorOr gives for the same text.
    bool Tinted(const char* html) {
        pw::Color want = HtmlColorOr(html);
        pw::Color got = pwtest::findNode(*engine, "GO_TrashArea")->picture()->tint;
        return got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a;
    }
};

TEST_F(SceneDragTest, ATapLeavesTheItemInPlaceAndRestoresItsDrawingOrder) {
    Place(C::Etc, 1, 3);
    pw::Node* first = scene->GetListEtc()[0].get();
    // Move the other two away so that only the first lies under the finger.
    scene->GetListEtc()[1].get()->setLocalPosition({-250, 300, 1351});
    // The z values are the ones placement gave, 1350 plus the index, so only the spot on the
    // screen changes and not the depth order.
    scene->GetListEtc()[2].get()->setLocalPosition({250, 300, 1352});
    Frames(1);
    pw::Vec3 before = first->localPosition();
    pw::Vec2 at = TouchCentre(*first);
    Press(at);
    EXPECT_EQ(drag->icon.get(), first);
    // Three items share the parent, so index 2 is the last sibling. The release has to bring it
    // back to 0.
    EXPECT_EQ(first->siblingIndex(), 2) << "drawn over its category while pressed";
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_MenuCategory")->activeSelf());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_ButtonMirror")->activeSelf());
    EXPECT_EQ(trash->sObjectName, "Image_Etc0");
    // A move shorter than the drag threshold is still a tap.
    MoveTo({at.x + 2, at.y});
    Release({at.x + 2, at.y});
    EXPECT_EQ(drag->icon.get(), nullptr);
    EXPECT_EQ(trash->sObjectName, "");
    EXPECT_EQ(first->localPosition().x, before.x);
    EXPECT_EQ(first->localPosition().y, before.y);
    EXPECT_EQ(first->siblingIndex(), 0);
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_MenuCategory")->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_ButtonMirror")->activeSelf());
    EXPECT_EQ(scene->GetListEtc().size(), 3u);
}

TEST_F(SceneDragTest, ADragMovesTheNodeByTheFingersMovementSinceTheDragBegan) {
    pw::Node* pet = Place(C::Pet, 2);
    pw::Vec3 start = pet->worldPosition();
    pw::Vec2 at = TouchCentre(*pet);
    // The travel up to the drag threshold only tells a drag from a tap.
    DragTo(at, {at.x + 100, at.y + 60});
    // The flag goes up for a dragged pet too, not only for a speech bubble, and must be down again
    // after the release.
    EXPECT_TRUE(drag->bSpeechBubbleMove);
    // Measured from here and not from the start, because the travel used up by the threshold never
    // reaches the node. From here the finger goes from +100, +60 to +150, +90, so the pet must
    // move by 50 and 30. The tolerance of 0.5 leaves room for the conversion to screen units and
    // back.
    pw::Vec3 before = pet->worldPosition();
    EXPECT_GT(before.x, start.x);
    MoveTo({at.x + 150, at.y + 90});
    Release({at.x + 150, at.y + 90});
    pw::Vec3 after = pet->worldPosition();
    EXPECT_NEAR(after.x - before.x, 50, 0.5);
    EXPECT_NEAR(after.y - before.y, 30, 0.5);
    // A drag changes x and y only, so the depth is compared exactly.
    EXPECT_EQ(after.z, start.z);
    EXPECT_FALSE(drag->bSpeechBubbleMove);
    EXPECT_EQ(scene->GetListPet().size(), 1u);
}

TEST_F(SceneDragTest, PetOverTheTrashArmsItAndIsDeletedOnRelease) {
    // OnClickMirror flips the toggle, so its state is checked first to reach a known one. The
    // first pet is placed mirrored and the second plain, which makes the flags true, false. Once
    // the first pet is deleted, flag 0 must read false, and that shows the right flag was removed.
    if (scene->GetMirrorToggle() != true) scene->OnClickMirror();
    Place(C::Pet, 2);
    if (scene->GetMirrorToggle() != false) scene->OnClickMirror();
    Place(C::Pet, 3);
    scene->GetListPet()[1].get()->setLocalPosition({250, 300, 1201});
    Frames(1);
    pw::Node* pet = scene->GetListPet()[0].get();
    pw::Vec2 at = TouchCentre(*pet);
    DragTo(at, TrashCentre());
    EXPECT_TRUE(Tinted("#DC3232C8"));
    EXPECT_TRUE(scene->GetDelete());
    EXPECT_TRUE(trash->bAnimationPaused);
    // Off the trash again, then back on.
    MoveTo({at.x, at.y});
    EXPECT_TRUE(Tinted("#781919C8"));
    EXPECT_FALSE(scene->GetDelete());
    MoveTo(TrashCentre());
    // The first call jumps onto the trash in a single step. The repeat at the same point gives the
    // scene a second frame there before the flag is read.
    MoveTo(TrashCentre());
    EXPECT_TRUE(scene->GetDelete());
    if (scene->GetCurrentCategory() != C::Pet) scene->OnClickCategory(C::Pet);
    // Taken just before the release, so the check asks for exactly one more delete sound.
    int deletes = EffectCount("Sounds/Delete");
    Release(TrashCentre());
    Frames(1);
    EXPECT_EQ(EffectCount("Sounds/Delete"), deletes + 1);
    ASSERT_EQ(scene->GetListPet().size(), 1u);
    ASSERT_EQ(scene->GetListPet().size(), 1u);
    EXPECT_FALSE(scene->GetListMPet(0)) << "the deleted pet's mirror flag went with it";
    // The remaining pet had index 1 and depth 1201. Deletion closes the gap, so it now has the
    // name and depth of index 0.
    EXPECT_EQ(scene->GetListPet()[0].get()->name(), "Image_Pet0");
    EXPECT_EQ(scene->GetListPet()[0].get()->localPosition().z, 1200);
    EXPECT_EQ(pwtest::findNode(*engine, "GO_Pet")->childCount(), 1u);
    EXPECT_FALSE(scene->GetDelete());
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf());
}

// A node's name says nothing about what it is: the press takes the node the point query found,
// by its collider's id, the trash arms for that node alone and deletion takes its record.
TEST_F(SceneDragTest, APressTakesTheNodeUnderTheFingerWhenAnotherSharesItsName) {
    Place(C::Pet, 2, 2);
    pw::Node* first = scene->GetListPet()[0].get();
    pw::Node* second = scene->GetListPet()[1].get();
    const pw::Vec3 home = first->localPosition();
    first->setLocalPosition({-250, 300, 1200});   // the second stays where pets are placed
    second->setName(first->name());               // both "Image_Pet0"
    pw::Node* etc = Place(C::Etc, 1);
    etc->setName(first->name());                  // and an item of another category too
    etc->setLocalPosition({250, 300, 1350});
    Frames(1);
    pw::Vec2 at = TouchCentre(*second);
    Press(at);
    // Three nodes carry the same name by now, so only comparing pointers can tell which one was
    // taken.
    EXPECT_EQ(drag->icon.get(), second);
    EXPECT_EQ(second->siblingIndex(), 1) << "raised over its category: the pressed node, not its namesake";
    // Its namesake over the trash does not arm it; the pressed node does.
    first->setWorldPosition({TrashCentre().x, TrashCentre().y, first->worldPosition().z});
    Frames(2);
    EXPECT_FALSE(scene->GetDelete());
    first->setLocalPosition({-250, 300, home.z});
    Frames(2);
    // The steps of DragTo are written out because DragTo begins with a press and the finger is
    // already down. Step 5 of 10, for example, lies halfway between the pet and the trash.
    for (int i = 1; i <= 10; ++i) MoveTo({at.x + (TrashCentre().x - at.x) * i / 10.f, at.y + (TrashCentre().y - at.y) * i / 10.f});
    EXPECT_TRUE(scene->GetDelete());
    Release(TrashCentre());
    Frames(1);
    ASSERT_EQ(scene->GetListPet().size(), 1u);
    EXPECT_EQ(scene->GetListPet()[0].get(), first) << "the pressed pet went, its namesake stayed";
    EXPECT_EQ(scene->GetListEtc().size(), 1u);
}

// The records follow what the player did: a drag's end moves the record, typing's end gives
// a bubble's record its text, and a placed object's record says its entry and flip.
TEST_F(SceneDragTest, TheRecordFollowsTheEndOfADragAndOfTyping) {
    if (scene->GetMirrorToggle() != true) scene->OnClickMirror();
    pw::Node* bubble = Place(C::SpeechBubble, 1);
    if (scene->GetMirrorToggle() != false) scene->OnClickMirror();
    const PlacedObject& placed = scene->GetListSpeechBubble()[0];
    EXPECT_EQ(placed.iCategory, C::SpeechBubble);
    // The record stores an index into the entry list and not the bubble number given to Place.
    // Bubbles take entries in pairs, so bubble 1 starts at 2 * 1 = 2, the same index used for the
    // position below.
    EXPECT_EQ(placed.iEntry, 2) << "bubble 1 is entry 2";
    EXPECT_TRUE(placed.bMirror);
    EXPECT_EQ(placed.position.x, float(scene->GetSceneData()[2].Llist[2].iXPosition));
    pw::Vec2 at = TouchCentre(*bubble);
    DragTo(at, {at.x + 120, at.y - 40});
    Release({at.x + 120, at.y - 40});
    // Compared with the node and not with the finger's 120 and -40, since the travel up to the
    // threshold does not move the node.
    EXPECT_EQ(scene->GetListSpeechBubble()[0].position.x, bubble->localPosition().x);
    EXPECT_EQ(scene->GetListSpeechBubble()[0].position.y, bubble->localPosition().y);
    // The drag moved the bubble, so its touch point has to be read again before the tap.
    at = TouchCentre(*bubble);
    Press(at);
    Release(at);
    // The tap has opened the bubble's field, so the typed text goes there. Enter ends the typing,
    // and after that the record must hold the text.
    engine->input().textInput("Hi!");
    engine->input().enter();
    Frames(1);
    EXPECT_EQ(scene->GetListSpeechBubble()[0].sText, "Hi!");
}

TEST_F(SceneDragTest, OtherNodesOverTheTrashDoNotArmIt) {
    pw::Node* etc = Place(C::Etc, 1);
    pw::Node* pet = Place(C::Pet, 1);
    pet->setLocalPosition({250, 300, 1200});
    Frames(1);
    // The Etc item lies on the trash area while the pet is grabbed.
    pw::Vec2 at = TouchCentre(*pet);
    Press(at);
    etc->setWorldPosition({TrashCentre().x, TrashCentre().y, etc->worldPosition().z});
    Frames(2);
    EXPECT_FALSE(scene->GetDelete());
    // The finger lifts where it went down, away from the trash, so neither the held pet nor the
    // item lying on the trash may be deleted.
    Release(at);
    EXPECT_EQ(scene->GetListEtc().size(), 1u);
    EXPECT_EQ(scene->GetListPet().size(), 1u);
}

TEST_F(SceneDragTest, TapOnABubbleOpensItsTextADragOnlyMovesIt) {
    pw::Node* bubble = Place(C::SpeechBubble, 0);
    pw::Node* field = bubble->find("IF_SpeechBubble");
    pw::Vec2 at = TouchCentre(*bubble);
    DragTo(at, {at.x + 120, at.y});
    Release({at.x + 120, at.y});
    EXPECT_FALSE(field->inputField()->interactable);
    EXPECT_EQ(engine->input().focusedField(), nullptr);
    // Bubble 0 starts at entry 0, whose x is where it was placed. This proves the drag did move it
    // while the field stayed closed.
    EXPECT_GT(bubble->localPosition().x, scene->GetSceneData()[2].Llist[0].iXPosition);

    at = TouchCentre(*bubble);
    Press(at);
    Release(at);
    EXPECT_TRUE(field->inputField()->interactable);
    EXPECT_EQ(engine->input().focusedField(), field);
    engine->input().textInput("Hi!");
    engine->input().enter();
    Frames(1);
    EXPECT_EQ(field->inputField()->text, "Hi!");
    EXPECT_FALSE(field->inputField()->interactable) << "the end of typing closes the field";
    EXPECT_EQ(engine->input().focusedField(), nullptr);
}

TEST_F(SceneDragTest, PressesDoNothingWhileAGuardedWindowIsOpen) {
    pw::Node* pet = Place(C::Pet, 2);
    pw::Vec2 at = TouchCentre(*pet);
    struct Case { const char* name; std::function<void(bool)> open; };
    Singleton& s = *Singleton::instance;
    // A local copy, because a lambda cannot capture the member by its name without capturing the
    // test object.
    SceneController* sc = scene;
    // The first three windows are only flags on the singleton, while the last is opened and closed
    // through the scene's own calls.
    for (const Case& c : {Case{"settings", [&s](bool b) { s.bShowSettingPopup = b; }},
                          Case{"tutorial", [&s](bool b) { s.bShowTutorialPopup = b; }},
                          Case{"message", [&s](bool b) { s.bShowInfoPopup = b; }},
                          Case{"save/load", [sc](bool b) { b ? sc->OnClickSaveLoad() : sc->ExitSaveLoad(); }}}) {
        c.open(true);
        // Read anew for each window. The touch point from before the loop stays usable because
        // each case expects the pet not to have moved.
        pw::Vec3 before = pet->worldPosition();
        DragTo(at, {at.x + 100, at.y});
        EXPECT_EQ(drag->icon.get(), nullptr) << c.name;
        EXPECT_FALSE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf()) << c.name;
        Release({at.x + 100, at.y});
        EXPECT_EQ(pet->worldPosition().x, before.x) << c.name;
        // Closed before the next case, so that each window is shown to block the press by itself.
        c.open(false);
    }
}

TEST_F(SceneDragTest, APressBesideEveryTouchBoxGrabsNothing) {
    pw::Node* pet = Place(C::Pet, 2);
    pw::Vec2 at = TouchCentre(*pet);
    // The box reaches half its width from the centre. At scale 1 a full width to the side
    // therefore lands half a width beyond the edge, at the same height.
    pw::Vec2 beside{at.x + pet->collider()->size.x, at.y};
    Press(beside);
    EXPECT_TRUE(drag->R_Hit.empty() || drag->icon.get() == nullptr);
    EXPECT_EQ(drag->icon.get(), nullptr);
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_TrashArea")->activeSelf());
    Release(beside);
}

} // namespace
