// SPDX-License-Identifier: MIT
// Intro, menu and loading screen: the bar's easing, the music across screens, quitting.
#include <gtest/gtest.h>

#include "core/loading_controller.h"
#include "core/singleton.h"
#include "platform/input/input.h"
#include "tests/support/game_fixture.h"

namespace {

// Counts over everything recorded since the engine started, stopped plays included, so the tests
// compare running totals. What is sounding now comes from currentMusic().
int musicPlays(pw::Engine& e, const std::string& clip) {
    int n = 0;
    for (auto& ev : e.recordedAudio()->events())
        if (ev.music && ev.clip == clip && ev.kind == pw::AudioEventKind::Play) ++n;
    return n;
}

TEST(LoadingBarTest, EasesTowardProgressAndRestartsEachTimeItCatchesUp) {
    float v = 0, t = 0;
    bool allow = false;
    // The caller keeps v and t between calls; the step adds the frame time to t and uses it as the
    // share of the remaining distance to cover.
    v = LoadingBarStep(v, 0.5f, t, 0.25f, allow);
    EXPECT_FLOAT_EQ(v, 0.125f);   // (0.5 - 0) * 0.25
    EXPECT_FALSE(allow);
    v = LoadingBarStep(v, 0.5f, t, 0.75f, allow);   // t = 1: caught up, so the easing restarts
    EXPECT_FLOAT_EQ(v, 0.5f);
    // With t back at 0, a later rise in progress would ease from 0.5 instead of jumping.
    EXPECT_EQ(t, 0);
}

TEST(LoadingBarTest, ALoadReadyOnTheFirstFrameStillEasesToFullWithinASecond) {
    float v = 0, t = 0;
    bool allow = false;
    int frames = 0;
    std::vector<float> seen;
    // The cap of 200 frames ends the loop if allow is never set, so the test fails below instead
    // of hanging.
    while (!allow && frames < 200) {
        v = LoadingBarStep(v, 0.9f, t, 1.f / 60, allow);
        seen.push_back(v);
        ++frames;
    }
    EXPECT_TRUE(allow);
    // Progress stays at 0.9 throughout, yet the bar must end on exactly 1 when allow turns true.
    EXPECT_EQ(v, 1.0f);
    // At 1/60 s a frame, 60 frames are the one second in the test's name.
    EXPECT_LE(frames, 60);
    EXPECT_GT(frames, 5) << "the bar is seen filling, not jumping";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

class ScreenFlowTest : public ::testing::Test {
protected:
    pwtest::TempDir dir;
};

TEST_F(ScreenFlowTest, MenuMusicRunsOnFromTheIntroAndRestartsAfterAnEditor) {
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    EXPECT_EQ(musicPlays(*e, "Music/Main"), 1) << "played by the intro only";
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "Music/Main");

    // Set before the load, because the loading screen picks its destination from this state.
    Singleton::instance->SetLoadState(1);
    e->screens().load("03.Loading");
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "04.Scene", 10));
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "Music/Scene");

    Singleton::instance->SetLoadState(0);
    e->screens().load("03.Loading");
    e->step();
    e->step();
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "") << "the loading screen stops the music";
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    // The count is cumulative: one play from the intro plus one from this return.
    EXPECT_EQ(musicPlays(*e, "Music/Main"), 2) << "back from an editor the menu starts it again";
}

TEST_F(ScreenFlowTest, TheLoadStateChoosesTheDestinationAndStaysSet) {
    struct Case { int state; const char* screen; const char* background; const char* barFill; };
    // State 7 has no screen of its own and must fall back to the same menu, background and bar as
    // state 0.
    for (Case c : {Case{1, "04.Scene", "Loading_BS", "144"}, Case{2, "05.Avatar", "Loading_BA", "112"},
                   Case{0, "02.Main", "Loading_BM", "Slider_Fill"}, Case{7, "02.Main", "Loading_BM", "Slider_Fill"}}) {
        auto e = pwtest::startGame(dir.path());
        ASSERT_TRUE(e);
        ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
        Singleton::instance->SetLoadState(c.state);
        e->screens().load("03.Loading");
        e->step();
        ASSERT_EQ(e->screens().activeName(), "03.Loading");
        EXPECT_EQ(e->screens().root()->find("Img_Background")->picture()->name(), c.background);
        EXPECT_EQ(e->screens().root()->find("Img_SliderFill")->picture()->name(), c.barFill);
        // The bar never jumps to the destination in the loading screen's first frame.
        e->step();
        EXPECT_EQ(e->screens().activeName(), "03.Loading");
        EXPECT_TRUE(pwtest::runUntilScreen(*e, c.screen, 5)) << c.state;
        // The loading screen reads the state without resetting it, so it still names the
        // destination after arrival.
        EXPECT_EQ(Singleton::instance->GetLoadState(), c.state);
        EXPECT_TRUE(e->screens().lastError().empty()) << e->screens().lastError();
    }
}

TEST_F(ScreenFlowTest, BackInTheMenuQuitsAtOnce) {
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    // Checked before the key press, so the true below can only come from Back.
    EXPECT_FALSE(e->quitRequested());
    e->input().backKey();
    e->step();
    EXPECT_TRUE(e->quitRequested());
}

} // namespace
