// SPDX-License-Identifier: MIT
// A still screen costs nothing: once nothing has changed for a while the loop may sleep, until
// the first timer of a routine; anything that moves, waits frame by frame or is being pressed
// keeps the frames coming.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/engine/engine.h"
#include "platform/image/png_codec.h"
#include "tests/support/game_fixture.h"

namespace {

// Runs a real engine on a small layout written at set-up and asks it, through quietSeconds, how
// long the loop may sleep: 0 means frames are still needed, a positive number is the time to the
// first timer, and infinity means that only an event ends the sleep. The routines at the top are
// different ways of waiting that a test can start. Tests first step the engine until it is quiet,
// then begin something and look at the answer again.
pw::Routine WaitReal(float s) { co_await pw::WaitRealSeconds{s}; }
pw::Routine WaitGame(float s) { co_await pw::WaitSeconds{s}; }
pw::Routine EveryFrame() {
    for (;;) co_await pw::NextFrame{};
}
pw::Routine WaitForever() { co_await pw::WaitUntil{[] { return false; }}; }
// The count is written at each frame's end, so what ends points to must outlive the last step
// taken while this routine runs.
pw::Routine AtEveryFrameEnd(int* ends) {
    for (;;) {
        co_await pw::EndOfFrame{};
        ++*ends;
    }
}

class StillScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* dir : {"Layouts", "Ani"}) std::filesystem::create_directories(res.path() / dir);
        // Two frames of grey, one lighter.
        for (const auto& [name, grey] : {std::pair{"B0011_0", 100}, std::pair{"B0011_1", 200}}) {
            pw::Image img(4, 4);
            std::fill(img.rgba.begin(), img.rgba.end(), std::uint8_t(grey));
            ASSERT_TRUE(pw::savePngFile(img, res.path() / "Ani" / (std::string(name) + ".png")).ok());
        }
        // At 2 pictures a second each one stays for 30 frames, so the engine must keep going
        // through long runs of identical frames.
        std::ofstream(res.path() / "Ani" / "Loop.anim.json")
            << R"({"fps": 2, "loop": true, "frames": ["Ani/B0011_0", "Ani/B0011_1"]})";
        std::ofstream(res.path() / "Ani" / "Once.anim.json")
            << R"({"fps": 30, "loop": false, "frames": ["Ani/B0011_0", "Ani/B0011_1"]})";
        std::ofstream(res.path() / "Layouts" / "S.json") << R"({"root": {"name": "Root", "size": [720, 1280], "children": [
            {"name": "Box", "size": [100, 100], "picture": {"sprite": "Ani/B0011_0"}},
            {"name": "Loop", "active": false, "size": [50, 50], "animation": {"clip": "Ani/Loop", "playing": true}},
            {"name": "Once", "active": false, "position": [0, 200, 0], "size": [50, 50],
             "animation": {"clip": "Ani/Once", "playing": true}}]}})";
        // The engine starts on these resources, so the pictures, clips and layout have to be
        // written before this.
        engine = pwtest::startOnResources(res.path(), data.path(), "S");
        ASSERT_TRUE(engine);
    }
    pw::Node* node(const char* name) { return engine->screens().root()->find(name); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    /// Runs frames until the loop may sleep; the frames it took, or -1 after ten seconds of them.
    int framesUntilQuiet() {
        // Asks before stepping, so an engine that is already quiet gives 0 without running a
        // frame.
        for (int i = 0; i < 600; ++i) {
            if (engine->quietSeconds() > 0) return i;
            engine->step();
        }
        return -1;
    }
    // The fixture is the owner, which is what lets a test end its routines with cancel(this).
    void start(pw::Routine r) { engine->services().routines->start(this, std::move(r), engine->clock().now().frame); }
    pwtest::TempDir res, data;
    std::unique_ptr<pw::Engine> engine;
};

TEST_F(StillScreenTest, AStillScreenSleepsUntilTheFirstTimerAndNotBefore) {
    const int settle = framesUntilQuiet();
    ASSERT_GT(settle, 60) << "the frames after a change come first (clean-ups run in them)";
    ASSERT_LT(settle, 200);
    EXPECT_TRUE(std::isinf(engine->quietSeconds())) << "nothing waits: sleep until an event";
    EXPECT_FALSE(engine->renderer().presentedLastFrame()) << "the still frames showed nothing";
    int ends = 0;
    start(AtEveryFrameEnd(&ends));
    engine->step();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(std::isinf(engine->quietSeconds())) << "a routine at every frame's end asks for no frame of its own";

    // Routines started here add up and no frame runs between the checks, so the full 3 and 0.5
    // seconds are still ahead and the nearest one is reported.
    start(WaitReal(3));
    EXPECT_NEAR(engine->quietSeconds(), 3, 1e-3);
    start(WaitGame(0.5f));
    EXPECT_NEAR(engine->quietSeconds(), 0.5, 1e-3);
    engine->clock().setTimeScale(0.25f);
    EXPECT_NEAR(engine->quietSeconds(), 2, 1e-3) << "half a game second at a quarter speed";
    engine->clock().setTimeScale(0);
    EXPECT_NEAR(engine->quietSeconds(), 3, 1e-3) << "with game time stopped only the real timer comes due";
}

TEST_F(StillScreenTest, WhatMovesOrWaitsFrameByFrameKeepsTheFramesComing) {
    struct Case {
        const char* what;
        std::function<void()> begin, end;
        bool lasts = true;   // keeps the frames coming until ended (else only for the settling frames)
    };
    // Declared before the table because the functions in it capture it by reference; it is null
    // until the node is looked up below, and is read only when a case begins or ends.
    pw::Node* box = nullptr;
    const Case cases[] = {
        {"a tween", [&] { engine->tweens().move(*box, {0, 50, 0}, 10, pw::Ease::Linear, pw::Clock::Real); },
         [&] { engine->tweens().kill(*box); }},
        {"a looping animation", [&] { node("Loop")->setActive(true); }, [&] { node("Loop")->setActive(false); }},
        {"a routine waiting for the next frame", [&] { start(EveryFrame()); },
         [&] { engine->services().routines->cancel(this); }},
        {"a routine waiting for a condition", [&] { start(WaitForever()); },
         [&] { engine->services().routines->cancel(this); }},
        {"a tap that changes nothing on screen", [&] { engine->input().pointerDown({10, 10}); engine->input().pointerUp({10, 10}); },
         [] {}, false},
        {"a finger held down", [&] { engine->input().pointerDown({10, 10}); }, [&] { engine->input().pointerUp({10, 10}); }},
        {"a picture moved once", [&] { box->setLocalPosition({30, 0, 0}); }, [] {}, false},
    };
    box = node("Box");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(framesUntilQuiet(), 0);
        c.begin();
        frames(2);
        EXPECT_EQ(engine->quietSeconds(), 0);
        if (c.lasts) {
            // With the two frames above this makes 132, about 2.2 seconds, well inside the 10
            // seconds of the tween, so that it cannot end by itself.
            frames(130);
            EXPECT_EQ(engine->quietSeconds(), 0) << "still going two seconds on";
        }
        c.end();
        EXPECT_GE(framesUntilQuiet(), 0) << "quiet again once it ends";
    }
}

TEST_F(StillScreenTest, AnAnimationThatHasEndedShowsNothingNew) {
    ASSERT_GE(framesUntilQuiet(), 0);
    node("Once")->setActive(true);
    frames(2);
    EXPECT_EQ(engine->quietSeconds(), 0);
    // Two pictures at 30 a second are over after about 4 frames, two of which have run, so a count
    // above 100 is nearly all settling time.
    EXPECT_GT(framesUntilQuiet(), 100) << "its last picture stays; the frames after it settle";
}

} // namespace
