// SPDX-License-Identifier: MIT
#include "scene/scene_life.h"

#include <gtest/gtest.h>

#include "catalogue/button_item_data.h"
#include "catalogue/scroller_controller.h"
#include "tests/scene/scene_fixture.h"

namespace {

namespace C = SceneCategory;
using scenetest::SceneTest;
using SceneLifeTest = SceneTest;

// Checks the small movements of placed objects, first as plain functions of time and then on nodes
// in the running editor. The curve tests need no engine. The others place an object, tap it, step
// some frames and compare its position and scale with those read before the tap, since an
// animation must leave no trace. The last test covers the order of the sticker grid.
TEST(SceneLifeCurvesTest, BlinksAreShortRareAndNeverAtOnce) {
    using namespace scene_life;
    for (int place = 0; place < 5; ++place) {
        EXPECT_FALSE(EyesShut(0.f, place)) << "a girl just placed has her eyes open";
        float every = BlinkInterval(place);
        EXPECT_GE(every, 3.f);
        EXPECT_LE(every, 5.2f);
        // A blink starts when the interval ends and lasts kBlinkSeconds. Both edges are probed
        // 0.01 seconds late to stay clear of rounding: with an interval of 4, the eyes are shut at
        // 4.01 and open again at 4.01 + kBlinkSeconds.
        EXPECT_TRUE(EyesShut(every + 0.01f, place));
        EXPECT_FALSE(EyesShut(every + kBlinkSeconds + 0.01f, place));
    }
    EXPECT_NE(BlinkInterval(0), BlinkInterval(1)) << "neighbours do not blink together";
    EXPECT_FLOAT_EQ(BreathOffset(0), 0.f);
    // A breath starts at 0 and peaks halfway through its period.
    EXPECT_NEAR(BreathOffset(kBreathSeconds / 2), kBreathUnits, 1e-4);
    EXPECT_NEAR(PopScale(0), 0.55f, 1e-4);
    EXPECT_FLOAT_EQ(PopScale(kPopSeconds), 1.f);
    for (PetReaction r : {PetReaction::Wag, PetReaction::Hop, PetReaction::Purr}) {
        // A reaction has to end exactly at zero offset and scale 1, or the node would jump when
        // the animation lets go of it.
        Pose end = ReactionPose(r, kReactionSeconds);
        EXPECT_EQ(end.offset, (pw::Vec2{0, 0}));
        EXPECT_EQ(end.scale, (pw::Vec2{1, 1}));
    }
    EXPECT_GT(ReactionPose(PetReaction::Hop, kReactionSeconds / 4).offset.y, 10.f);
}

TEST(SceneLifeCurvesTest, CatsPurrDogsWagOthersHopOrWag) {
    struct Case { int entry; PetReaction r; };
    for (Case c : {Case{0, PetReaction::Purr}, Case{22, PetReaction::Purr}, Case{1, PetReaction::Wag},
                   Case{23, PetReaction::Wag}, Case{2, PetReaction::Hop}, Case{3, PetReaction::Wag}})
        EXPECT_EQ(PetReactionOf(c.entry), c.r) << c.entry;
}

TEST_F(SceneLifeTest, ATappedPetAnswersWithItsSoundAndComesBackToItsPlace) {
    pw::Node* cat = Place(C::Pet, 0);
    ASSERT_TRUE(cat);
    Frames(2);
    const pw::Vec3 at = cat->localPosition(), size = cat->localScale();
    pw::Vec2 touch = TouchCentre(*cat);
    Press(touch);
    Release(touch);
    EXPECT_EQ(EffectCount("Sounds/PetPurr"), 1);
    Frames(6);
    EXPECT_NE(cat->localScale().x, size.x) << "purring, it swells a little";
    // One second must outlast the whole reaction, after which the position is compared exactly.
    Seconds(1);
    EXPECT_EQ(cat->localPosition(), at);
    EXPECT_FLOAT_EQ(cat->localScale().x, size.x);
    EXPECT_FLOAT_EQ(cat->localScale().y, size.y);

    // Each answers in its own way: the dog (animated, entry 1) wags; a drag is no tap.
    pw::Node* dog = Place(C::Pet, 1);
    ASSERT_TRUE(dog);
    Frames(1);
    Press(TouchCentre(*dog));
    Release(TouchCentre(*dog));
    EXPECT_EQ(EffectCount("Sounds/PetWag"), 1);
    pw::Node* rabbit = Place(C::Pet, 2);
    ASSERT_TRUE(rabbit);
    Frames(1);
    pw::Vec2 from = TouchCentre(*rabbit);
    // 120 units is well past the drag threshold, so the release does not count as a tap and no hop
    // sound may have played.
    DragTo(from, from + pw::Vec2{120, 0});
    Release(from + pw::Vec2{120, 0});
    EXPECT_EQ(EffectCount("Sounds/PetHop"), 0);
}

TEST_F(SceneLifeTest, EverythingIsAtRestTheMomentGameTimeStops) {
    // A bubble popping in and a pet in mid-hop: a window opens (game time 0) and at once
    // both are as placed, so a thumbnail or a saved position holds no pose of the animation.
    Place(C::SpeechBubble, 0);
    pw::Node* bubble = LastOf(C::SpeechBubble);
    ASSERT_TRUE(bubble);
    Frames(3);
    // The height is read because the sign of the x scale also carries the mirror flip.
    EXPECT_LT(bubble->localScale().y, 1.f) << "popping in";
    pw::Node* rabbit = Place(C::Pet, 2);
    ASSERT_TRUE(rabbit);
    Frames(1);
    const pw::Vec3 at = rabbit->localPosition();
    Press(TouchCentre(*rabbit));
    Release(TouchCentre(*rabbit));
    Frames(8);
    EXPECT_GT(rabbit->localPosition().y, at.y + 5) << "hopping";
    engine->clock().setTimeScale(0);
    // A single frame at time scale 0 has to be enough, even in the middle of a pop or a hop.
    Frames(1);
    EXPECT_FLOAT_EQ(bubble->localScale().y, 1.f);
    EXPECT_EQ(rabbit->localPosition(), at);
    engine->clock().setTimeScale(1);
}

TEST_F(SceneLifeTest, TheStickerGridShowsThePlayersLanguageFirst) {
    // Thai (10): its two stickers lead the grid, then the rest in list order; the press still
    // names the entry, so the sticker placed is the one shown.
    Singleton::instance->SetLanguage(10);
    // The language was changed after SetUp had opened the editor, so the screen is opened again.
    // Only the scene pointer is then looked up anew; info, drag and trash still hold what SetUp
    // found and are not used here.
    ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
    Frames(3);
    scene = Find<SceneController>();
    ASSERT_TRUE(scene);
    scene->OnClickCategory(C::Font);
    Frames(2);
    ScrollerController* grid = nullptr;
    // The grids share one controller type, so the sticker grid is picked out by its letter.
    engine->screens().root()->visit([&](pw::Node& n) {
        if (auto* g = n.behaviour<ScrollerController>(); g && g->Letter() == 'E') grid = g;
    });
    ASSERT_TRUE(grid);
    ASSERT_GT(grid->L_BID.size(), 3u);
    EXPECT_EQ(grid->L_BID[0]->iIndex, 37);
    EXPECT_EQ(grid->L_BID[1]->iIndex, 38);
    EXPECT_EQ(grid->L_BID[2]->iIndex, 0);
    // The reverse lookup, from an entry to its slot in the grid: entry 37 comes first, at slot 0.
    EXPECT_EQ(grid->PositionOf(37), 0);
}

} // namespace
