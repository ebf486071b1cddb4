// SPDX-License-Identifier: MIT
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <string>

using pw::BoxDef;
using pw::ColliderId;
using pw::OverlapEvent;
using pw::PhysicsWorld;
using Owners = std::vector<std::uint64_t>;
using Kind = OverlapEvent::Kind;

namespace {

// Writes each event as the trigger's owner, a slash, then the other's owner, in the order
// received, so that one string checks kind, pairing and order together.
std::string describe(const std::vector<OverlapEvent>& events) {
    std::string s;
    for (const OverlapEvent& e : events)
        s += (e.kind == Kind::Begin ? "begin " : "end ") + std::to_string(e.triggerOwner) + "/" +
             std::to_string(e.otherOwner) + ";";
    return s;
}

// Taking empties the queue, so the string covers this step and whatever was queued since the last
// take, such as the end that remove() reports by itself.
std::string stepAndTake(PhysicsWorld& w) {
    w.step();
    return describe(w.takeOverlapEvents());
}

} // namespace

struct PointCase {
    const char* name;
    BoxDef box;
    float x, y, scaleX, scaleY;
    float px, py;
    bool hit;
};

class PointQueryTest : public testing::TestWithParam<PointCase> {};

// No step() comes between setPose and queryPoint: a query must see the new pose straight away.
TEST_P(PointQueryTest, HitsOnlyInsideThePosedBox) {
    const PointCase& c = GetParam();
    PhysicsWorld w;
    ColliderId id = w.addBox(7, c.box);
    w.setPose(id, c.x, c.y, c.scaleX, c.scaleY);
    EXPECT_EQ(w.queryPoint(c.px, c.py), c.hit ? Owners{7} : Owners{});
}

// A 100x40 box offset by (30, 10), posed at (200, 300).
constexpr BoxDef kOffsetBox{.size = {100, 40}, .offset = {30, 10}};

// Unscaled, the box is centred on (230, 310) and spans x 180..280, y 290..330, so 279 hits while
// 281 and 331 miss. The point at x 175 would hit if the offset were ignored, as the box would then
// span 150..250. Scaled by (-2, 0.5) the centre is (140, 305) and the size 200x20, so (145, 305)
// hits. With a zero scale even the centre point misses.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointQueryTest,
    testing::Values(
        PointCase{"centre", kOffsetBox, 200, 300, 1, 1, 230, 310, true},
        PointCase{"rightEdgeInside", kOffsetBox, 200, 300, 1, 1, 279, 310, true},
        PointCase{"rightOfBox", kOffsetBox, 200, 300, 1, 1, 281, 310, false},
        PointCase{"leftOfBoxAroundOrigin", kOffsetBox, 200, 300, 1, 1, 175, 310, false},
        PointCase{"aboveBox", kOffsetBox, 200, 300, 1, 1, 230, 331, false},
        // Mirrored: the offset flips to the left, (170, 310), and the box spans x 120..220.
        PointCase{"mirroredCentre", kOffsetBox, 200, 300, -1, 1, 170, 310, true},
        PointCase{"mirroredLeftPart", kOffsetBox, 200, 300, -1, 1, 125, 310, true},
        PointCase{"mirroredOldRightPart", kOffsetBox, 200, 300, -1, 1, 260, 310, false},
        // Scale 2: size 200x80, offset (60, 20) -> centre (260, 320), spans x 160..360.
        PointCase{"scaledFar", kOffsetBox, 200, 300, 2, 2, 355, 355, true},
        PointCase{"scaledBeyond", kOffsetBox, 200, 300, 2, 2, 365, 320, false},
        PointCase{"mirroredScaled", kOffsetBox, 200, 300, -2, 0.5f, 145, 305, true},
        PointCase{"collapsedByZeroScale", kOffsetBox, 200, 300, 0, 1, 200, 310, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTest, PointQueryReturnsEveryHitOldestFirst) {
    PhysicsWorld w;
    // Added out of spatial order so that tree order and addition order differ.
    ColliderId c = w.addBox(30, {.size = {50, 50}});
    ColliderId a = w.addBox(10, {.size = {200, 200}, .moving = false});
    ColliderId t = w.addBox(40, {.size = {10, 10}, .trigger = true});
    ColliderId b = w.addBox(20, {.size = {100, 100}});
    w.setPose(a, 0, 0, 1, 1);
    w.setPose(b, 10, 10, 1, 1);
    w.setPose(c, 20, 20, 1, 1);
    w.setPose(t, 500, 500, 1, 1);
    // All three boxes cover this point and come back in the order they were added: 30, 10, 20.
    // Owner numbers and positions play no part.
    EXPECT_EQ(w.queryPoint(20, 20), (Owners{30, 10, 20}));
    EXPECT_EQ(w.queryPoint(-90, -90), (Owners{10}));
    EXPECT_EQ(w.queryPoint(500, 500), (Owners{40}));   // triggers are found too
    w.setEnabled(a, false);
    EXPECT_EQ(w.queryPoint(20, 20), (Owners{30, 20}));
    w.setEnabled(a, true);
    w.remove(c);
    // Box 10 still comes before 20, so switching it off and on did not cost it its place in the
    // order.
    EXPECT_EQ(w.queryPoint(20, 20), (Owners{10, 20}));
}

// The trash area spans y 20..180 and the pet reaches 20 to each side of its centre. At y 180 it
// covers 160..200 and overlaps; at 205 it covers 185..225 and is clear.
TEST(PhysicsWorldTest, BoxMovedIntoAndOutOfTriggerReportsBeginThenEnd) {
    PhysicsWorld w;
    ColliderId trash = w.addBox(1, {.size = {180, 160}, .trigger = true, .moving = false});
    ColliderId pet = w.addBox(2, {.size = {40, 40}});
    w.setPose(trash, 360, 100, 1, 1);
    w.setPose(pet, 360, 600, 1, 1);
    EXPECT_EQ(stepAndTake(w), "");

    w.setPose(pet, 360, 180, 1, 1);   // 20 px into the trash area's top edge
    w.step();
    std::vector<OverlapEvent> events = w.takeOverlapEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Begin);
    EXPECT_EQ(events[0].trigger, trash);
    EXPECT_EQ(events[0].other, pet);
    EXPECT_EQ(events[0].triggerOwner, 1u);
    EXPECT_EQ(events[0].otherOwner, 2u);
    EXPECT_TRUE(w.takeOverlapEvents().empty()) << "events are handed out once";

    w.setPose(pet, 380, 150, 1, 1);   // still inside
    EXPECT_EQ(stepAndTake(w), "");
    w.setPose(pet, 360, 205, 1, 1);   // 5 px clear of the edge
    EXPECT_EQ(stepAndTake(w), "end 1/2;");
    EXPECT_EQ(stepAndTake(w), "");
}

// Here the trigger moves and the other box stays. At x 5 the probe spans 0..10 against the still
// box's -5..5, and the trigger's owner is still named first.
TEST(PhysicsWorldTest, MovingTriggerOverStillBoxesReports) {
    PhysicsWorld w;
    ColliderId still = w.addBox(5, {.size = {10, 10}, .moving = false});
    ColliderId probe = w.addBox(6, {.size = {10, 10}, .trigger = true});
    w.setPose(still, 0, 0, 1, 1);
    w.setPose(probe, 100, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "");
    w.setPose(probe, 5, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 6/5;");
}

TEST(PhysicsWorldTest, NonTriggerBoxesNeverReportOrPush) {
    PhysicsWorld w;
    ColliderId a = w.addBox(1, {.size = {50, 50}});
    ColliderId b = w.addBox(2, {.size = {50, 50}});
    ColliderId s = w.addBox(3, {.size = {50, 50}, .moving = false});
    w.setPose(a, 0, 0, 1, 1);
    w.setPose(b, 10, 0, 1, 1);
    w.setPose(s, 0, 10, 1, 1);
    // Several steps, so that a push that builds up slowly would show as well.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stepAndTake(w), "");
    // Still exactly where they were put: no collision response moved them apart.
    EXPECT_EQ(w.queryPoint(-20, 0), (Owners{1, 3}));
    // Box 2 spans x -15..35 and the other two -25..25, so x -20 lies outside box 2 and x 30 lies
    // in it alone. A push apart of more than a few units would change these answers.
    EXPECT_EQ(w.queryPoint(30, 0), (Owners{2}));
}

// Each box is a trigger for the other, so one overlap gives two events with the roles swapped, in
// the order the triggers were added.
TEST(PhysicsWorldTest, TwoTriggersReportOncePerTrigger) {
    PhysicsWorld w;
    ColliderId a = w.addBox(1, {.size = {50, 50}, .trigger = true});
    ColliderId b = w.addBox(2, {.size = {50, 50}, .trigger = true});
    w.setPose(a, 0, 0, 1, 1);
    w.setPose(b, 10, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 1/2;begin 2/1;");
}

TEST(PhysicsWorldTest, RemovingAnOverlappingColliderEndsItsOverlapAtOnce) {
    for (bool removeTrigger : {false, true}) {
        SCOPED_TRACE(removeTrigger ? "trigger removed" : "item removed");
        PhysicsWorld w;
        ColliderId trash = w.addBox(1, {.size = {100, 100}, .trigger = true, .moving = false});
        ColliderId item = w.addBox(2, {.size = {20, 20}});
        w.setPose(trash, 0, 0, 1, 1);
        w.setPose(item, 0, 0, 1, 1);
        EXPECT_EQ(stepAndTake(w), "begin 1/2;");
        w.remove(removeTrigger ? trash : item);
        // Taken without a step, so remove() itself must have queued the end. The event carries
        // both owners, which matters because the removed id can no longer be looked up.
        EXPECT_EQ(describe(w.takeOverlapEvents()), "end 1/2;");
        EXPECT_EQ(stepAndTake(w), "") << "no second end after the next step";
    }
}

// Overlaps are judged by the state at the time of the step. Were the end queued as soon as a
// collider is disabled, the quick off and on below would leave an event behind.
TEST(PhysicsWorldTest, DisablingEndsOverlapAndEnablingBeginsItAgain) {
    PhysicsWorld w;
    ColliderId trash = w.addBox(1, {.size = {100, 100}, .trigger = true, .moving = false});
    ColliderId item = w.addBox(2, {.size = {20, 20}});
    w.setPose(trash, 0, 0, 1, 1);
    w.setPose(item, 0, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 1/2;");
    w.setEnabled(item, false);
    EXPECT_EQ(stepAndTake(w), "end 1/2;");
    w.setEnabled(item, true);
    EXPECT_EQ(stepAndTake(w), "begin 1/2;");
    // Off and on again between two steps changes nothing the game can see.
    w.setEnabled(trash, false);
    w.setEnabled(trash, true);
    EXPECT_EQ(stepAndTake(w), "");
}

TEST(PhysicsWorldTest, ResizingWhileOverlappingReportsNothingUntilItLeaves) {
    PhysicsWorld w;
    ColliderId trash = w.addBox(1, {.size = {100, 100}, .trigger = true, .moving = false});
    ColliderId item = w.addBox(2, {.size = {20, 20}});
    w.setPose(trash, 0, 0, 1, 1);
    w.setPose(item, 40, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 1/2;");
    // Each size still touches the trigger, whose right edge is at 50: scale 1.5 spans 25..55 and
    // 0.8 spans 32..48. A new size or a mirrored pose must not pass for leaving and coming back.
    for (float scale : {1.2f, 0.8f, -1.0f, 1.5f}) {
        w.setPose(item, 40, 0, scale, scale);
        EXPECT_EQ(stepAndTake(w), "") << "scale " << scale;
    }
    w.setPose(item, 40, 0, 0, 0);   // collapsed: overlaps nothing
    EXPECT_EQ(stepAndTake(w), "end 1/2;");
    w.setPose(item, 40, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 1/2;");
}

// The trigger's age decides before the other box's: 1/11 comes ahead of 2/10 although box 10 was
// added before 11.
TEST(PhysicsWorldTest, EventsComeEndsFirstThenInAdditionOrder) {
    PhysicsWorld w;
    ColliderId t1 = w.addBox(1, {.size = {100, 100}, .trigger = true, .moving = false});
    ColliderId t2 = w.addBox(2, {.size = {100, 100}, .trigger = true, .moving = false});
    ColliderId x = w.addBox(10, {.size = {10, 10}});
    ColliderId y = w.addBox(11, {.size = {10, 10}});
    w.setPose(t1, 0, 0, 1, 1);
    w.setPose(t2, 1000, 0, 1, 1);
    w.setPose(y, 0, 0, 1, 1);
    w.setPose(x, 1000, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "begin 1/11;begin 2/10;");
    // Both boxes swap triggers within one step, giving two ends and two begins at once. All ends
    // come first, so a listener sees the old overlaps closed before new ones open.
    w.setPose(y, 1000, 0, 1, 1);
    w.setPose(x, 0, 0, 1, 1);
    EXPECT_EQ(stepAndTake(w), "end 1/11;end 2/10;begin 1/10;begin 2/11;");
}

TEST(PhysicsWorldTest, StaleIdsAreIgnored) {
    PhysicsWorld w;
    ColliderId old = w.addBox(1, {.size = {10, 10}});
    w.remove(old);
    ColliderId reused = w.addBox(2, {.size = {10, 10}});
    ASSERT_EQ(reused.index, old.index) << "the slot is reused, so only the generation tells them apart";
    EXPECT_FALSE(w.contains(old));
    EXPECT_TRUE(w.contains(reused));
    // An unknown id has owner 0, so a real owner of 0 could not be told from none.
    EXPECT_EQ(w.owner(old), 0u);

    // None of these calls may reach the new box in the same slot. It was never posed, so it sits
    // at the origin at full size; a pose that got through would move it to (500, 500), and a
    // disable or remove would lose it from the query.
    w.setPose(old, 500, 500, 1, 1);
    w.setEnabled(old, false);
    w.remove(old);
    EXPECT_TRUE(w.contains(reused));
    EXPECT_EQ(w.queryPoint(0, 0), (Owners{2}));
    EXPECT_EQ(w.queryPoint(500, 500), Owners{});

    // Three ways to be wrong: a default id, an index beyond the slots in use, and the right slot
    // with a generation not yet given out.
    for (ColliderId bogus : {ColliderId{}, ColliderId{99, 1}, ColliderId{reused.index, reused.generation + 1}}) {
        w.remove(bogus);
        w.setPose(bogus, 1, 1, 1, 1);
        EXPECT_FALSE(w.contains(bogus));
    }
    EXPECT_TRUE(w.contains(reused));
    EXPECT_EQ(w.owner(reused), 2u);
}
