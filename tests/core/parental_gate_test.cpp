// SPDX-License-Identifier: MIT
// Every place in the game that opens an address waits for the parental gate: a right answer
// opens exactly that address, three wrong answers, Back, the close button or a tap outside open
// nothing, and the screen below is as it was afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <utility>

#include "core/build_settings.h"
#include "core/menu_controller.h"
#include "core/message_table.h"
#include "core/more_apps_controller.h"
#include "core/popup_window.h"
#include "core/review_controller.h"
#include "core/singleton.h"
#include "platform/gate/parental_gate.h"
#include "platform/prefs/data_dir.h"
#include "tests/core/menu_window_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gate_answer.h"

namespace {

struct Place {
    const char* name;
    // Does what the player does there; returns the address that is to open ("": any other game's page).
    std::function<std::string(pw::Engine&, MenuController&)> open;
};

std::string ClickReview(pw::Engine& e, MenuController& menu) {
    menu.OnClickWindowReview();
    pwtest::runSeconds(e, 0.5f);
    e.screens().root()->find("GO_WindowReview")->behaviour<ReviewController>()->OnClickReview();
    pwtest::runSeconds(e, 0.6f);   // the store page waits until the window has closed
    return BuildSettings::StorePage(0);
}

std::string ClickMoreGames(pw::Engine& e, MenuController& menu) {
    pw::Node* n = e.screens().instantiate("Prefab/MoreApps", *e.screens().root());
    MoreAppsController* more = n->behaviour<MoreAppsController>();
    PopupWindow::Open(menu, *n, nullptr, &Singleton::instance->bShowMoreAppsPopup, true);
    pwtest::runSeconds(e, 0.5f);
    more->OnClickAd(2);
    return BuildSettings::OtherGamePage(2, 0);
}

std::string ClickAdvert(pw::Engine& e, MenuController&) {
    Singleton::instance->ShowInterstitialAD();
    pwtest::runSeconds(e, 0.2f);
    pw::Node* pic = e.screens().persistentRoot().find("HouseInterstitialPicture");
    if (!pic) return "no advert shown";
    pic->button()->onClick();
    e.step();
    return {};   // one of the other games' pages, whichever the advert showed
}

const Place kPlaces[] = {
    {"MenuPrivacy", [](pw::Engine&, MenuController& m) { m.OnClickPrivacy(); return BuildSettings::PrivacyPolicy(); }},
    {"MenuOtherGames", [](pw::Engine&, MenuController& m) { m.OnClickOtherGames(); return BuildSettings::DeveloperPage(0); }},
    {"MenuPromotion", [](pw::Engine&, MenuController& m) { m.OnClickAd(3); return BuildSettings::OtherGamePage(3, 0); }},
    {"ReviewWindow", ClickReview},
    {"MoreGamesWindow", ClickMoreGames},
    {"HouseAdvert", ClickAdvert},
};

enum class Answer { Right, ThreeWrong, Back, CloseButton, TapOutside };

class GateFixture : public MenuWindowTest {
protected:
    /// Lets the card finish growing in, then taps where a node is drawn.
    void TapPixel(pw::Vec2 px) {
        e->input().pointerDown(px);
        e->step();
        e->input().pointerUp(px);
        e->step();
    }
    pw::Vec2 CentreOf(const char* name) {
        pwtest::runSeconds(*e, pw::ParentalGate::kOpenSeconds + 0.05f);
        pw::Node* n = e->gate().root().find(name);
        pw::Rect r = n->worldRect();
        return e->renderer().mainCamera().toScreen({r.x + r.w / 2, r.y + r.h / 2});
    }
};

class GateTest : public GateFixture, public testing::WithParamInterface<std::tuple<int, Answer>> {};

TEST_P(GateTest, OnlyARightAnswerOpens) {
    auto [index, answer] = GetParam();
    const Place& place = kPlaces[index];
    float scaleBefore = e->clock().timeScale();
    std::string want = place.open(*e, *menu);
    ASSERT_TRUE(e->gate().shown()) << place.name << " opened without asking";
    EXPECT_TRUE(e->device().openedAddresses().empty());
    // While it asks, game time stands still and the menu below does not see Back.
    e->step();
    EXPECT_EQ(e->clock().now().gameDelta, 0);

    switch (answer) {
    case Answer::Right: pwtest::answerGate(*e); break;
    case Answer::ThreeWrong:
        for (int i = 0; i < pw::ParentalGate::kTries; ++i) {
            ASSERT_TRUE(e->gate().shown()) << "closed after " << i << " wrong answers";
            pwtest::answerGateWrongly(*e);
        }
        break;
    case Answer::Back:
        e->input().backKey();
        e->step();
        EXPECT_FALSE(e->quitRequested());   // Back in the main menu would quit: the gate took it
        break;
    case Answer::CloseButton: TapPixel(CentreOf("ButtonGateClose")); break;
    case Answer::TapOutside: TapPixel({4, 4}); break;
    }
    EXPECT_FALSE(e->gate().shown());
    std::vector<std::string> opened = e->device().openedAddresses();
    if (answer == Answer::Right && want.empty()) {
        ASSERT_EQ(opened.size(), 1u);
        bool other = false;
        for (int n = 1; n <= BuildSettings::kOtherGameCount; ++n) other = other || opened[0] == BuildSettings::OtherGamePage(n, 0);
        EXPECT_TRUE(other) << opened[0];
    } else if (answer == Answer::Right) EXPECT_EQ(opened, std::vector<std::string>{want}) << place.name;
    else EXPECT_TRUE(opened.empty()) << place.name;
    // Afterwards everything is as it was: the screen, its time scale, and game time runs.
    e->step();
    EXPECT_EQ(e->screens().activeName(), "02.Main");
    // (the more-games window is still open above the menu, and it pauses game time itself)
    EXPECT_EQ(e->clock().timeScale(), std::string(place.name) == "MoreGamesWindow" ? 0.f : scaleBefore);
    EXPECT_FALSE(e->clock().gameTimeHeld());
}

std::string CaseName(const testing::TestParamInfo<std::tuple<int, Answer>>& info) {
    static const char* answers[] = {"Right", "ThreeWrong", "Back", "CloseButton", "TapOutside"};
    return std::string(kPlaces[std::get<0>(info.param)].name) + "_" + answers[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryAddress, GateTest,
                         testing::Combine(testing::Range(0, int(std::size(kPlaces))),
                                          testing::Values(Answer::Right, Answer::ThreeWrong, Answer::Back,
                                                          Answer::CloseButton, Answer::TapOutside)),
                         CaseName);

class GateScreenTest : public GateFixture {};

TEST_F(GateScreenTest, ATapOnAButtonBelowPressesNothing) {
    menu->OnClickPrivacy();
    ASSERT_TRUE(e->gate().shown());
    pw::Node* play = nullptr;
    e->screens().root()->visit([&](pw::Node& n) {
        if (!play && n.button() && n.button()->binding.handler.find("OnClickPlay") != std::string::npos) play = &n;
    });
    ASSERT_NE(play, nullptr);
    pw::Rect r = play->worldRect();
    // Play lies under the card: the tap lands on the gate (the card or a key), never on Play.
    TapPixel(e->renderer().mainCamera().toScreen({r.x + r.w / 2, r.y + r.h / 2}));
    pwtest::runSeconds(*e, 1.0f);
    EXPECT_EQ(e->screens().activeName(), "02.Main");   // Play was not pressed
    EXPECT_TRUE(e->device().openedAddresses().empty());
}

TEST_F(GateScreenTest, ItsNodesAreBuiltWhenFirstAskedAndKeptForTheNextTime) {
    // Most runs never show it: nothing of it (nor its pictures) is made before it is needed.
    EXPECT_EQ(e->gate().root().childCount(), 0u);
    menu->OnClickPrivacy();
    ASSERT_TRUE(e->gate().shown());
    const std::size_t built = e->gate().root().childCount();
    ASSERT_GT(built, 0u);
    pw::Node* field = e->gate().root().find("IF_GateAnswer");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(e->input().focusedField(), field);
    e->gate().cancel();
    menu->OnClickPrivacy();
    ASSERT_TRUE(e->gate().shown());
    EXPECT_EQ(e->gate().root().childCount(), built) << "asked again, it is not built twice";
    EXPECT_EQ(e->gate().root().find("IF_GateAnswer"), field);
}

TEST_F(GateScreenTest, TheDigitPadAnswersAndWrongAnswersAskANewQuestion) {
    menu->OnClickPrivacy();
    std::string first = e->gate().answer();
    pwtest::answerGateWrongly(*e);
    EXPECT_EQ(e->gate().root().find("Txt_GateTryAgain")->label()->text, "Try again");
    EXPECT_NE(e->gate().answer(), first);
    EXPECT_EQ(e->gate().wrongAnswers(), 1);
    for (char d : e->gate().answer()) TapPixel(CentreOf(("ButtonGateDigit" + std::string(1, d)).c_str()));
    EXPECT_FALSE(e->gate().shown());
    EXPECT_EQ(e->device().openedAddresses(), std::vector<std::string>{BuildSettings::PrivacyPolicy()});
    // Nothing of it is kept: the next question starts afresh, with no wrong answers counted.
    menu->OnClickPrivacy();
    EXPECT_EQ(e->gate().wrongAnswers(), 0);
    EXPECT_EQ(e->gate().root().find("Txt_GateTryAgain")->label()->text, "");
    EXPECT_EQ(e->gate().root().find("IF_GateAnswer")->inputField()->text, "");
}

// The factors whose product answers a question, if both their words are in the question text.
bool AskedAsProductOfWords(const MessageTable& t, int lang, const std::string& question, const std::string& answer) {
    std::string product = t.Get("GateProduct", lang);
    for (int teen = pw::ParentalGate::kTeenFrom; teen <= pw::ParentalGate::kTeenTo; ++teen)
        for (int digit = pw::ParentalGate::kDigitFrom; digit <= pw::ParentalGate::kDigitTo; ++digit) {
            if (std::to_string(teen * digit) != answer) continue;
            for (auto [a, b] : {std::pair{teen, digit}, std::pair{digit, teen}}) {
                std::string want = product;
                want.replace(want.find("{a}"), 3, t.Get("GateNumber" + std::to_string(a), lang));
                want.replace(want.find("{b}"), 3, t.Get("GateNumber" + std::to_string(b), lang));
                if (question == t.Get("GatePrompt", lang) + "\n" + want) return true;
            }
        }
    return false;
}

TEST_F(GateScreenTest, EveryQuestionIsAProductOfNumberWordsWithAThreeDigitAnswerInEveryLanguage) {
    const MessageTable& t = MessageTable::Shared(e->resources());
    for (int lang = 0; lang < MessageTable::kLanguageCount; ++lang) {
        Singleton::instance->SetLanguage(lang);
        for (int i = 0; i < 40; ++i) {
            menu->OnClickPrivacy();
            std::string q = e->gate().root().find("Txt_GateQuestion")->label()->text;
            std::string answer = e->gate().answer();
            ASSERT_EQ(answer.size(), 3u) << q;
            EXPECT_TRUE(AskedAsProductOfWords(t, lang, q, answer)) << lang << ": \"" << q << "\" answered by " << answer;
            EXPECT_EQ(e->gate().root().find("Txt_GateTitle")->label()->text, t.Get("GateTitle", lang));
            e->gate().cancel();
        }
    }
}

// A break is shown in place of the question: the gate is open, takes no digits, and Back, the
// close button and a tap outside still close it with nothing opened.
class GateWaitTest : public GateFixture {
protected:
    /// An opening that ends with a miss, in one of the ways a child ends one.
    void MissAnOpening(int how) {
        menu->OnClickPrivacy();
        ASSERT_TRUE(e->gate().shown());
        ASSERT_FALSE(e->gate().waiting());
        switch (how % 4) {
        case 0: for (int i = 0; i < pw::ParentalGate::kTries; ++i) pwtest::answerGateWrongly(*e); break;
        case 1: pwtest::answerGateWrongly(*e); Back(); break;
        case 2: pwtest::answerGateWrongly(*e); pwtest::answerGateWrongly(*e); TapPixel(CentreOf("ButtonGateClose")); break;
        case 3: pwtest::answerGateWrongly(*e); TapPixel({4, 4}); break;
        }
        ASSERT_FALSE(e->gate().shown());
    }
    /// Real time passing (the break counts it whether the gate is shown or not).
    void Pass(float seconds) {
        for (; seconds > 0; seconds -= 1) e->gate().update({.realDelta = std::min(seconds, 1.f)});
    }
    std::string Question() { return e->gate().root().find("Txt_GateQuestion")->label()->text; }
    /// Opens the gate during a break and checks that nothing gets through; closes it again.
    void ExpectBreakShown(const std::string& left, bool tapThePad) {
        std::size_t openedBefore = Opened();
        menu->OnClickPrivacy();
        ASSERT_TRUE(e->gate().shown());
        EXPECT_TRUE(e->gate().waiting());
        EXPECT_EQ(Question(), "Time for a little break!\nThe question comes back in " + left + ".");
        EXPECT_EQ(e->gate().answer(), "");
        if (tapThePad)
            for (int d : {1, 2, 3}) TapPixel(CentreOf(("ButtonGateDigit" + std::to_string(d)).c_str()));
        pwtest::typeIntoGate(*e, "123");
        EXPECT_TRUE(e->gate().shown());
        EXPECT_EQ(e->gate().root().find("IF_GateAnswer")->inputField()->text, "");
        Back();
        EXPECT_FALSE(e->gate().shown());
        EXPECT_EQ(Opened(), openedBefore);
    }
};

TEST_F(GateWaitTest, MissedOpeningsInARowBringGrowingBreaksAndARightAnswerEndsThem) {
    const float kBreaks[] = {0, 0, 30, 60, 120, 240, 480, 900, 900};
    for (int round = 0; round < 2; ++round) {
        for (int n = 0; n < int(std::size(kBreaks)); ++n) {
            MissAnOpening(n);
            EXPECT_EQ(e->gate().missedOpenings(), n + 1);
            EXPECT_NEAR(e->gate().waitLeft(), kBreaks[n], 0.05f) << "after " << n + 1 << " missed openings";
            if (kBreaks[n] == 0) continue;
            ExpectBreakShown(n == 2 ? "0:30" : std::to_string(int(kBreaks[n]) / 60) + ":00", n == 2 && round == 0);
            Pass(kBreaks[n] - 2);   // (the taps above took a second of frames)
            EXPECT_TRUE(e->gate().waiting());
            Pass(2);
            EXPECT_FALSE(e->gate().waiting());
        }
        EXPECT_EQ(Opened(), std::size_t(round));
        // A grown-up answers: the address opens and the next misses start again from the first.
        menu->OnClickPrivacy();
        pwtest::answerGateWrongly(*e);
        pwtest::answerGate(*e);
        EXPECT_EQ(e->device().openedAddresses().size(), std::size_t(round + 1));
        EXPECT_EQ(e->gate().missedOpenings(), 0);
        EXPECT_FALSE(e->gate().waiting());
    }
}

TEST_F(GateWaitTest, TheBreakEndsWhileShownAndAQuestionTakesItsPlace) {
    for (int n = 0; n < 3; ++n) MissAnOpening(n);
    Pass(20);
    menu->OnClickPrivacy();
    EXPECT_EQ(Question(), "Time for a little break!\nThe question comes back in 0:10.");
    pwtest::runSeconds(*e, 1.1f);   // the frames' own real time counts it down
    EXPECT_EQ(Question(), "Time for a little break!\nThe question comes back in 0:09.");
    Pass(8.5f);
    pwtest::runSeconds(*e, 0.5f);
    EXPECT_FALSE(e->gate().waiting());
    EXPECT_EQ(e->gate().answer().size(), 3u);
    EXPECT_EQ(Question().rfind("Multiply and enter the answer:\n", 0), 0u) << Question();
    pwtest::answerGate(*e);
    EXPECT_EQ(e->device().openedAddresses(), std::vector<std::string>{BuildSettings::PrivacyPolicy()});
}

TEST_F(GateWaitTest, TheBreakOutlastsAQuitAndAKill) {
    for (int n = 0; n < 3; ++n) MissAnOpening(n);
    Pass(10);
    // A quit keeps what is left of it.
    ASSERT_TRUE(e->restart());
    EXPECT_NEAR(e->gate().waitLeft(), 20, 0.5f);
    EXPECT_EQ(e->gate().missedOpenings(), 3);
    // A kill loses at most what passed since it was last kept, never the break itself.
    Pass(5);
    ASSERT_TRUE(e->restart({}, true));
    EXPECT_NEAR(e->gate().waitLeft(), 20, 0.5f);
    // So does a kill in the middle of an opening that will bring a break.
    Pass(20);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    pwtest::runSeconds(*e, 0.5f);
    menu = e->screens().root()->behaviour<MenuController>();
    ASSERT_NE(menu, nullptr);
    menu->OnClickPrivacy();
    pwtest::answerGateWrongly(*e);
    ASSERT_TRUE(e->restart({}, true));
    EXPECT_EQ(e->gate().missedOpenings(), 4);
    EXPECT_FLOAT_EQ(e->gate().waitLeft(), 60);
}

// What the store holds is read back within the gate's own bounds, whoever wrote it.
TEST_F(GateWaitTest, StoredValuesFromOutsideAreBroughtWithinBounds) {
    struct Case { int missed; float wait; int wantMissed; float wantWait; } cases[] = {
        {-5, -3, 0, 0},
        {std::numeric_limits<int>::max(), std::numeric_limits<float>::quiet_NaN(), pw::ParentalGate::kMostMissedOpenings,
         pw::ParentalGate::kLongestWaitSeconds},
        {4, 1e9f, 4, pw::ParentalGate::kLongestWaitSeconds},
        {3, 12.5f, 3, 12.5f},
    };
    for (const Case& c : cases) {
        e->prefs().setInt(pw::ParentalGate::kMissedOpeningsKey, c.missed);
        e->prefs().setFloat(pw::ParentalGate::kWaitKey, c.wait);
        e->gate().loadState();
        EXPECT_EQ(e->gate().missedOpenings(), c.wantMissed) << c.missed;
        EXPECT_FLOAT_EQ(e->gate().waitLeft(), c.wantWait) << c.wait;
    }
    // The count goes no further, and the break it brings is the longest.
    Pass(pw::ParentalGate::kLongestWaitSeconds);
    e->prefs().setInt(pw::ParentalGate::kMissedOpeningsKey, pw::ParentalGate::kMostMissedOpenings);
    e->gate().loadState();
    MissAnOpening(0);
    EXPECT_EQ(e->gate().missedOpenings(), pw::ParentalGate::kMostMissedOpenings);
    EXPECT_FLOAT_EQ(e->gate().waitLeft(), pw::ParentalGate::kLongestWaitSeconds);
}

// A child tapping the pad at random for an hour, reopening the gate as soon as it closes: with
// three tries an opening and no breaks about 1400 tries an hour would get through three hours in
// four; with the breaks an hour holds about 30 tries, and a three-digit answer takes 1 in 1000.
TEST_F(GateWaitTest, RandomEntryRarelyGetsThroughInAnHour) {
    constexpr int kHours = 100;
    std::mt19937 child(20270103);
    int passed = 0, hoursPassed = 0, tries = 0;
    for (int hour = 0; hour < kHours; ++hour) {
        // Each hour is a fresh start, as if no one had tried before.
        e->prefs().setInt(pw::ParentalGate::kMissedOpeningsKey, 0);
        e->prefs().setFloat(pw::ParentalGate::kWaitKey, 0);
        e->gate().loadState();
        int passedBefore = passed;
        for (float t = 0; t < 3600;) {
            if (!e->gate().shown()) {
                ASSERT_TRUE(e->gate().ask([&] { ++passed; }));
                t += 1;   // a tap on a link
                continue;
            }
            if (e->gate().waiting()) {
                e->gate().update({.realDelta = 5});
                t += 5;
                continue;
            }
            for (int i = 0; i < pw::ParentalGate::kDigits; ++i) e->gate().pressDigit(int(child() % 10));
            ++tries;
            e->gate().update({.realDelta = 1.5f});   // three taps
            t += 1.5f;
        }
        e->gate().cancel();
        if (passed > passedBefore) ++hoursPassed;
    }
    EXPECT_LE(hoursPassed, kHours / 10) << passed << " passes in " << tries << " tries";
    EXPECT_LE(tries, kHours * 40) << "the breaks let more tries through than they should";
    RecordProperty("hours_passed", hoursPassed);
    RecordProperty("tries", tries);
}

} // namespace
