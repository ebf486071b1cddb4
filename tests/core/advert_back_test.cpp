// SPDX-License-Identifier: MIT
// The full-screen advert holds the Back key as a real one does, played through the script driver
// from a first start: 240 counted seconds in the scene editor make it due, and the main menu
// shows it when the player comes back there.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/script/script_runner.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(AdvertBackKey, InTheMainMenuBackClosesTheAdvertAndNeverQuits) {
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    std::ostringstream out;
    pw::ScriptRunner run(*e, out);
    auto play = [&](const std::vector<std::string>& lines) { return pwtest::playLines(run, lines); };
    ASSERT_EQ(play({"expect screen 02.Main within 10", "tap OnClickRight", "tap OnClickAccept", "tap OnClickPlay",
                    "expect screen 04.Scene within 10", "wait 0.5", "tap OnClickClose", "wait 0.6", "wait 241",
                    "tap OnClickMenu", "tap OnClickExit", "tap OnClickWarning", "expect screen 02.Main within 10",
                    "wait 0.5", "expect shown HouseInterstitial", "expect shown HouseInterstitialClose"}),
              "");
    ASSERT_FALSE(e->quitRequested());
    // The advert is drawn over everything the game draws, the banner included (later sibling).
    pw::Node& over = e->screens().persistentRoot();
    pw::Node* ad = over.find("HouseInterstitial");
    ASSERT_NE(ad, nullptr);
    if (pw::Node* banner = over.find("HouseBanner")) {
        EXPECT_LT(banner->siblingIndex(), ad->siblingIndex());
    }

    EXPECT_EQ(play({"key back"}), "");
    EXPECT_FALSE(e->quitRequested()) << "Back under the advert quit the game";
    EXPECT_EQ(play({"expect hidden HouseInterstitial within 0.2", "expect screen 02.Main", "wait 0.5"}), "");
    EXPECT_FALSE(e->quitRequested());
    // With the advert gone, Back in the main menu quits as before.
    EXPECT_EQ(play({"key back"}), "");
    EXPECT_TRUE(e->quitRequested());
}

} // namespace
