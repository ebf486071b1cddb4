// SPDX-License-Identifier: MIT
// The frame loop's systems on a real headless engine: colliders follow their nodes and report
// trigger overlaps, frame animations run on game time, opening animations on real time.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/image/png_codec.h"
#include "tests/support/game_fixture.h"

namespace {

class EngineSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(res.path() / "Layouts");
        std::filesystem::create_directories(res.path() / "Ani");
        for (int i = 0; i < 2; ++i) {
            pw::Image img(4, 4);
            for (std::size_t k = 0; k < img.rgba.size(); ++k) img.rgba[k] = 255;
            ASSERT_TRUE(pw::savePngFile(img, res.path() / "Ani" / ("B0011_" + std::to_string(i) + ".png")).ok());
        }
        std::ofstream(res.path() / "Ani" / "B0011.anim.json")
            << R"({"fps": 2, "loop": true, "frames": ["Ani/B0011_0", "Ani/B0011_1"]})";
        std::ofstream(res.path() / "Layouts" / "S.json") << R"({"root": {"name": "Root", "size": [720, 1280], "children": [
            {"name": "Trash", "position": [0, -500, 0], "collider": {"size": [200, 200], "trigger": true}},
            {"name": "Item", "position": [0, 0, 0], "collider": {"size": [100, 100], "offset": [40, 0]}},
            {"name": "Anim", "size": [50, 50], "animation": {"clip": "Ani/B0011", "playing": true}},
            {"name": "Field", "position": [0, 300, 0], "size": [300, 80], "picture": {},
             "input": {"maxLength": 3, "textNode": "Text"}, "children": [{"name": "Text", "size": [280, 70], "label": {}}]},
            {"name": "Window", "active": false, "size": [100, 100], "picture": {},
             "showAnimation": [{"kind": "scale", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.5, "ease": "OutBack", "clock": "real"}]}]}})";
        engine = pwtest::startOnResources(res.path(), data.path(), "S");
        ASSERT_TRUE(engine);
    }
    pw::Node* node(const char* name) { return engine->screens().root()->find(name); }
    pwtest::TempDir res, data;
    std::unique_ptr<pw::Engine> engine;
};

// Typing into a full field turns the characters away with a small shake of its text, which
// comes back to its place; typing that fits does not shake it.
TEST_F(EngineSystemsTest, AFullFieldShakesItsTextGentlyAndPutsItBack) {
    pw::Node* field = node("Field");
    pw::Node* text = node("Text");
    engine->input().focus(field);
    engine->input().textInput("abc");
    engine->step();
    EXPECT_EQ(field->inputField()->text, "abc");
    EXPECT_FALSE(engine->tweens().moving(*text)) << "it fitted";
    engine->input().textInput("d");
    engine->step();
    EXPECT_EQ(field->inputField()->text, "abc");
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        most = std::max(most, std::abs(text->localPosition().x));
        engine->step();
    }
    EXPECT_GT(most, 3.f) << "the text shook";
    EXPECT_LT(most, 12.f) << "gently";
    EXPECT_FLOAT_EQ(text->localPosition().x, 0) << "back in its place";
}

TEST_F(EngineSystemsTest, ATriggerHearsABoxEnterAndLeaveAndPointQueriesFollowMirroring) {
    std::vector<std::string> log;
    node("Trash")->collider()->onOverlapBegin = [&](pw::Node& o) { log.push_back("begin " + o.name()); };
    node("Trash")->collider()->onOverlapEnd = [&](pw::Node& o) { log.push_back("end " + o.name()); };
    engine->step();
    EXPECT_TRUE(log.empty());
    // Item's box now covers y -530 to -430, wholly within Trash's box. Overlaps are reported
    // during a step, so one has to follow the move.
    node("Item")->setLocalPosition({0, -480, 0});
    engine->step();
    EXPECT_EQ(log, (std::vector<std::string>{"begin Item"}));
    node("Item")->setLocalPosition({0, 0, 0});
    engine->step();
    EXPECT_EQ(log.back(), "end Item");

    auto owners = [&](float x, float y) { return engine->services().physics->queryPoint(x, y); };
    // At y 0 only Item can be hit, since Trash ends at y -400. Its box holds x 80 but not x -80.
    EXPECT_EQ(owners(80, 0).size(), 1u) << "the box sits 40 to the right of the node";
    EXPECT_TRUE(owners(-80, 0).empty());
    // A scale of -1 turns the offset of 40 into -40, so the box covers x -90 to 10 and the two
    // answers swap.
    node("Item")->setLocalScale({-1, 1, 1});
    engine->step();
    EXPECT_EQ(owners(-80, 0).size(), 1u) << "mirroring moves the offset to the left";
    EXPECT_TRUE(owners(80, 0).empty());
}

TEST_F(EngineSystemsTest, FrameAnimationsRunOnGameTimeOnly) {
    pw::Node* a = node("Anim");
    engine->step();
    ASSERT_TRUE(a->picture() && a->picture()->sprite);
    EXPECT_EQ(a->picture()->name(), "B0011_0");
    for (int i = 0; i < 30; ++i) engine->step();
    EXPECT_EQ(a->picture()->name(), "B0011_1");
    engine->clock().setTimeScale(0);
    for (int i = 0; i < 60; ++i) engine->step();
    EXPECT_EQ(a->picture()->name(), "B0011_1") << "stopped while the time scale is 0";
}

// A hidden or minimised window is the application in the background: nothing runs on game time,
// nothing sounds, and both go on where they were once it is seen again. The parental gate's
// hold of game time and the hidden window's do not release each other.
TEST_F(EngineSystemsTest, AHiddenWindowHoldsGameTimeAndSound) {
    pw::Node* a = node("Anim");
    engine->step();
    EXPECT_EQ(a->picture()->name(), "B0011_0");
    engine->setHidden(true);
    ASSERT_TRUE(engine->recordedAudio());
    EXPECT_TRUE(engine->recordedAudio()->suspended());
    for (int i = 0; i < 60; ++i) engine->step();
    EXPECT_EQ(a->picture()->name(), "B0011_0") << "game time stood still while hidden";
    engine->clock().holdGameTime(true);
    engine->clock().holdGameTime(false);   // the gate closing while hidden
    engine->step();
    EXPECT_EQ(engine->clock().now().gameDelta, 0.f);
    engine->setHidden(false);
    EXPECT_FALSE(engine->recordedAudio()->suspended());
    for (int i = 0; i < 30; ++i) engine->step();
    EXPECT_EQ(a->picture()->name(), "B0011_1");
}

TEST_F(EngineSystemsTest, AnOpeningAnimationPlaysOnRealTimeWheneverTheNodeIsShown) {
    // With game time stopped, only an animation on the real clock can move the scale.
    engine->clock().setTimeScale(0);
    pw::Node* w = node("Window");
    for (int round = 0; round < 2; ++round) {
        w->setActive(true);
        // The starting scale is in place as soon as the node is activated, before any step.
        EXPECT_EQ(w->localScale().x, 0);
        // Forty steps are about 0.67 s, past the 0.5 s duration, so the scale has settled at
        // exactly 1 despite the OutBack overshoot.
        for (int i = 0; i < 40; ++i) engine->step();
        EXPECT_EQ(w->localScale(), (pw::Vec3{1, 1, 1}));
        w->setActive(false);
        w->setLocalScale({0, 0, 0});   // as a closing animation leaves it
    }
}

} // namespace
