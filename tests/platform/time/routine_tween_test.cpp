// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/node/node.h"
#include "platform/node/tween.h"
#include "platform/time/frame_time.h"
#include "platform/time/routine.h"

namespace {

// Drives a clock, a routine runner and a tween list by hand. One FrameTime from the clock goes to
// the Update routines, then the tweens, then the end-of-frame routines, so they agree on the frame
// and on the game and real time passed.
struct Clocked {
    pw::FrameClock clock;
    pw::RoutineRunner runner;
    pw::Tweens tweens;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock is fed real time, 1/60 s a frame; at a time scale of 0 real time still
            // grows while game time stands still.
            pw::FrameTime t = clock.advance(1.f / 60);
            runner.tick(t, pw::RoutineRunner::Phase::Update);
            tweens.tick(t);
            runner.tick(t, pw::RoutineRunner::Phase::EndOfFrame);
        }
    }
};

pw::Routine waitGame(float s, int& done) { co_await pw::WaitSeconds{s}; ++done; }
pw::Routine waitReal(float s, int& done) { co_await pw::WaitRealSeconds{s}; ++done; }
pw::Routine frameSteps(std::vector<int>& log) {
    log.push_back(1);
    co_await pw::NextFrame{};
    log.push_back(2);
    co_await pw::EndOfFrame{};
    log.push_back(3);
}

TEST(RoutineTest, GameTimeWaitStandsStillWhileTheTimeScaleIsZero) {
    Clocked c;
    int game = 0, real = 0;
    c.runner.start(nullptr, waitGame(0.5f, game), 0);
    c.runner.start(nullptr, waitReal(0.5f, real), 0);
    c.clock.setTimeScale(0);
    c.frames(60);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    c.clock.setTimeScale(1);
    // 29 frames give 0.483 s of game time, just short of 0.5, so an early end or time counted
    // during the stop would show here.
    c.frames(29);
    EXPECT_EQ(game, 0);
    c.frames(1);
    EXPECT_EQ(game, 1) << "half a second of game time is 30 frames at 60 fps";
}

TEST(RoutineTest, RunsAtOnceThenOnTheNextFrameThenAtItsEnd) {
    Clocked c;
    std::vector<int> log;
    c.runner.start(nullptr, frameSteps(log), c.clock.now().frame);
    EXPECT_EQ(log, (std::vector<int>{1}));
    // The Update tick resumes the NextFrame wait and logs 2; the EndOfFrame tick of the same frame
    // logs 3, and the finished routine leaves the runner.
    c.frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c.runner.count(), 0u);
}

TEST(RoutineTest, CancellingTheOwnerEndsItsRoutinesOnly) {
    Clocked c;
    int a = 0, b = 0;
    int ownerA = 0, ownerB = 0;
    c.runner.start(&ownerA, waitGame(0.1f, a), 0);
    c.runner.start(&ownerB, waitGame(0.1f, b), 0);
    c.runner.cancel(&ownerA);
    // Ten frames are about 0.167 s, past both 0.1 s waits, so a stays 0 because of the cancel and
    // not for lack of time.
    c.frames(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// A routine that cancels its own owner, then keeps going in the same step: its frame must live
// until the step returns (the sanitizer build catches a frame freed under it).
pw::Routine cancelsItself(pw::RoutineRunner& runner, const void* owner, std::vector<int>& log) {
    co_await pw::NextFrame{};
    runner.cancel(owner);
    std::string alive = "still here";   // a local of the running frame, touched after the cancel
    log.push_back(int(alive.size()));
    co_await pw::NextFrame{};
    log.push_back(-1);   // never reached: the routine was cancelled
}

pw::Routine startsAnother(pw::RoutineRunner& runner, int& done) {
    co_await pw::NextFrame{};
    // A nested start grows the list while this step runs.
    for (int i = 0; i < 64; ++i) runner.start(nullptr, waitGame(0.05f, done), 0);
    co_await pw::NextFrame{};
    ++done;
}

TEST(RoutineTest, ARoutineCancelledFromItsOwnStepFinishesTheStepAndNeverResumes) {
    Clocked c;
    int owner = 0;
    std::vector<int> log;
    c.runner.start(&owner, cancelsItself(c.runner, &owner, log), 0);
    // The first frame runs the step that cancels and logs 10, the length of the string; the other
    // four would bring the -1 if the routine could resume.
    c.frames(5);
    EXPECT_EQ(log, (std::vector<int>{10}));
    EXPECT_EQ(c.runner.count(), 0u);
}

TEST(RoutineTest, AStepMayStartRoutinesAndStopOthersOfTheSamePass) {
    Clocked c;
    int done = 0, other = 0;
    int victim = 0;
    c.runner.start(nullptr, startsAnother(c.runner, done), 0);
    // A 1 s wait cannot end within 10 frames, so it is the running(id) check that shows the
    // cancel, not other staying 0.
    std::uint64_t id = c.runner.start(&victim, waitGame(1.f, other), 0);
    EXPECT_TRUE(c.runner.running(id));
    // The routine takes what it needs as parameters, which live in its coroutine frame; captures
    // would belong to the temporary lambda, which is gone once this statement ends.
    c.runner.start(nullptr, [](pw::RoutineRunner& r, const void* v) -> pw::Routine {
        co_await pw::WaitUntil{[&r, v] { r.cancel(v); return true; }};   // stopped from a wait's predicate
    }(c.runner, &victim), 0);
    c.frames(10);
    EXPECT_FALSE(c.runner.running(id));
    EXPECT_EQ(other, 0);
    // 64 nested waits of 0.05 s, about three frames each, plus the starter's own increment.
    EXPECT_EQ(done, 65);
    EXPECT_EQ(c.runner.count(), 0u);
}

TEST(TweenTest, AKeptHandleGoesQuietOnceItsTweenHasEnded) {
    Clocked c;
    pw::Node n("Window");
    pw::TweenRef kept = c.tweens.scale(n, {2, 2, 2}, 0.1f, pw::Ease::Linear, pw::Clock::Game);
    c.frames(10);
    EXPECT_TRUE(kept.finished());
    EXPECT_EQ(c.tweens.count(), 0u);
    kept.onDone([] { FAIL() << "an ended tween takes no callback"; }).delay(1).kill();   // does nothing
    pw::TweenRef never;
    EXPECT_TRUE(never.finished());
    pw::TweenRef killed = c.tweens.move(n, {9, 0, 0}, 0.1f, pw::Ease::Linear, pw::Clock::Game);
    killed.kill();
    c.frames(10);
    EXPECT_EQ(n.localPosition().x, 0);
}

TEST(TweenTest, RealTimeTweenRunsWhileGameTimeIsStopped) {
    Clocked c;
    pw::Node n("Window");
    bool done = false;
    c.clock.setTimeScale(0);
    c.tweens.scale(n, {0, 0, 0}, 0.4f, pw::Ease::InBack, pw::Clock::Real).onDone([&] { done = true; });
    pw::TweenRef game = c.tweens.move(n, {100, 0, 0}, 0.4f, pw::Ease::Linear, pw::Clock::Game);
    // 24 frames are 0.4 s of real time, the full length of the real-time tween, and no game time
    // at all for the other.
    c.frames(24);
    EXPECT_TRUE(done);
    EXPECT_FALSE(game.finished());
    EXPECT_EQ(n.localScale(), (pw::Vec3{0, 0, 0}));
    EXPECT_EQ(n.localPosition().x, 0) << "the game-time tween has not moved";
}

TEST(TweenTest, AlphaTweenFadesThePictureAndRelativeMoveAddsToTheStart) {
    Clocked c;
    pw::Node n("Item");
    n.addPicture();
    n.setLocalPosition({10, 20, 0});
    c.tweens.alpha(n, 0, 0.4f, pw::Ease::Linear, pw::Clock::Real);
    c.tweens.move(n, {5, -5, 0}, 0.2f, pw::Ease::OutCirc, pw::Clock::Game).relative();
    // 12 frames are 0.2 s: half of the fade, so alpha is near 0.5, and the whole move, which ends
    // at (10 + 5, 20 - 5).
    c.frames(12);
    EXPECT_NEAR(n.picture()->tint.a, 0.5f, 0.02f);
    EXPECT_EQ(n.localPosition(), (pw::Vec3{15, 15, 0}));
    c.frames(12);
    EXPECT_EQ(n.picture()->tint.a, 0);
}

TEST(TweenTest, ATweenWhoseNodeIsFreedEndsWithoutItsCallback) {
    Clocked c;
    bool done = false;
    {
        auto n = std::make_unique<pw::Node>("Gone");
        c.tweens.scale(*n, {2, 2, 2}, 0.2f, pw::Ease::Linear, pw::Clock::Game).onDone([&] { done = true; });
        // Two of the tween's twelve frames run, so it is under way when the block ends and
        // destroys the node.
        c.frames(2);
    }
    c.frames(30);
    EXPECT_FALSE(done);
    EXPECT_EQ(c.tweens.count(), 0u);
}

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndInBackDipsFirst) {
    for (pw::Ease e : {pw::Ease::Linear, pw::Ease::InBack, pw::Ease::OutBack, pw::Ease::OutCirc, pw::Ease::InOutSine}) {
        EXPECT_EQ(pw::applyEase(e, 0), 0);
        EXPECT_EQ(pw::applyEase(e, 1), 1);
    }
    EXPECT_LT(pw::applyEase(pw::Ease::InBack, 0.2f), 0);
    EXPECT_GT(pw::applyEase(pw::Ease::OutBack, 0.8f), 1);
    // The circular curve gives sqrt(1 - 0.5 * 0.5) = 0.866 at the middle.
    EXPECT_NEAR(pw::applyEase(pw::Ease::OutCirc, 0.5f), 0.866f, 1e-3);
}

} // namespace
