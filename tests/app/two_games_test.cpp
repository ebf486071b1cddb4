// SPDX-License-Identifier: MIT
// Two games in one process, each on its own data folder, driven turn about: each engine has its
// own global state, store flavour, advertising SDK, simulated device and log, and what one game
// does (an age, a screen, a restart, its end) changes nothing in the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "capture/capture_options.h"
#include "capture/full_screen_controller.h"
#include "core/core_options.h"
#include "core/singleton.h"
#include "platform/base/log.h"
#include "platform/script/script_runner.h"
#include "tests/core/fake_adverts.h"
#include "tests/support/game_fixture.h"

namespace {

struct Game {
    pwtest::TempDir data;
    int advertsMade = 0;
    std::vector<std::string> log;
    std::unique_ptr<pw::Engine> engine;
    std::ostringstream out;
    std::unique_ptr<pw::ScriptRunner> run;

    void Start(int iMarket, int iAndroidSDK) {
        pw::GameContext game;
        game.set(CoreOptions{.iMarket = iMarket, .AdvertFactory = [this](Singleton&) {
            ++advertsMade;
            return std::make_unique<pwtest::FakeAdverts>();
        }});
        game.set(CaptureOptions{.SimulatedEnv = CaptureEnv{DevicePlatform::Android, iMarket, iAndroidSDK, false, data.path().string()}});
        engine = pwtest::startGameWith(data.path(), std::move(game), [this](pw::LogLevel, std::string_view m) { log.emplace_back(m); });
        ASSERT_TRUE(engine);
        run = std::make_unique<pw::ScriptRunner>(*engine, out);
    }
    Singleton* State() { return Singleton::Of(engine->services()); }
};

// Plays the two scripts a line of each in turn; empty when every line held.
std::string PlayTurnAbout(Game& a, const std::vector<std::string>& linesA, Game& b, const std::vector<std::string>& linesB) {
    for (std::size_t i = 0; i < std::max(linesA.size(), linesB.size()); ++i) {
        if (i < linesA.size())
            if (std::string err = a.run->execute(linesA[i]); !err.empty()) return "A: " + linesA[i] + ": " + err;
        if (i < linesB.size())
            if (std::string err = b.run->execute(linesB[i]); !err.empty()) return "B: " + linesB[i] + ": " + err;
    }
    return {};
}

TEST(TwoGamesTest, TwoGamesInOneProcessShareNothing) {
    Game a, b;
    a.Start(1, 29);
    b.Start(2, 33);
    ASSERT_TRUE(a.engine && b.engine);

    // Both through the age window, with different ages; each starts its own advertising SDK.
    EXPECT_EQ(PlayTurnAbout(a, {"expect screen 02.Main within 10", "tap OnClickRight", "tap OnClickAccept", "wait 1",
                                "expect pref Age 1", "expect hidden GO_TovarinAd1"},
                            b, {"expect screen 02.Main within 10", "tap OnClickRight", "tap OnClickRight", "tap OnClickRight",
                                "tap OnClickAccept", "wait 1", "expect pref Age 3"}),
              "");
    Singleton* sa = a.State();
    Singleton* sb = b.State();
    ASSERT_TRUE(sa && sb);
    EXPECT_NE(sa, sb);
    EXPECT_EQ(sa->GetAge(), "1");
    EXPECT_EQ(sb->GetAge(), "3");
    EXPECT_EQ(sa->GetMarket(), 1);
    EXPECT_EQ(sb->GetMarket(), 2);
    EXPECT_EQ(a.advertsMade, 1) << "each game made its own SDK, once";
    EXPECT_EQ(b.advertsMade, 1);

    // Between frames, `Singleton::instance` is the global state of the engine made last, or of
    // the engine a caller enters.
    EXPECT_EQ(Singleton::instance.get(), sb);
    {
        pw::Engine::Scope in(*a.engine);
        EXPECT_EQ(Singleton::instance.get(), sa);
        pw::logWarning("said inside game A");
    }
    EXPECT_EQ(Singleton::instance.get(), sb);
    EXPECT_NE(std::find(a.log.begin(), a.log.end(), "said inside game A"), a.log.end());
    EXPECT_EQ(std::find(b.log.begin(), b.log.end(), "said inside game A"), b.log.end()) << "A's log stays A's";

    // One changes its language and goes into the scene editor; the other stays on its menu.
    sa->SetLanguage(3);
    EXPECT_EQ(PlayTurnAbout(a, {"tap OnClickPlay", "expect screen 04.Scene within 10", "expect pref Language 3"},
                            b, {"wait 1", "expect screen 02.Main", "expect pref Language absent"}),
              "");
    EXPECT_EQ(sb->GetLanguage(), 0);
    FullScreenController* view = pwtest::findController<FullScreenController>(*a.engine);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Env().iAndroidSDK, 29) << "A's simulated device, not B's";
    EXPECT_EQ(view->Env().iMarket, 1);

    // The store flavour a script sets is its own game's, for the rest of its run, restarts too.
    EXPECT_EQ(PlayTurnAbout(a, {"store-flavour 0", "restart", "expect screen 02.Main within 10"},
                            b, {"open-screen 02.Main", "wait 0.5", "expect shown GO_TovarinAd1"}),
              "");
    EXPECT_EQ(a.State()->GetMarket(), 0);
    EXPECT_EQ(b.State(), sb) << "the other game's global state lived through the restart";
    EXPECT_EQ(sb->GetMarket(), 2);

    // One game ends; the other plays on and is still what game code reaches.
    a.run.reset();
    a.engine.reset();
    EXPECT_EQ(Singleton::instance.get(), sb);
    EXPECT_EQ(PlayTurnAbout(b, {"tap OnClickPlay", "expect screen 04.Scene within 10", "expect pref Age 3"}, b, {}), "");
    EXPECT_EQ(b.State(), sb);
}

} // namespace
