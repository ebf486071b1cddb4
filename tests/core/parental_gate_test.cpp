// Every place in the game that opens an address waits for the parental gate: a right answer
// opens exactly that address, three wrong answers, Back, the close button or a tap outside open
// nothing, and the screen below is as it was afterwards.
#include <gtest/gtest.h>

#include <functional>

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

class GateTest : public MenuWindowTest, public testing::WithParamInterface<std::tuple<int, Answer>> {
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

class GateScreenTest : public GateTest {};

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

TEST_F(GateScreenTest, QuestionWordsInEveryLanguage) {
    const MessageTable& t = MessageTable::Shared(e->resources());
    for (int lang = 0; lang < MessageTable::kLanguageCount; ++lang) {
        Singleton::instance->SetLanguage(lang);
        menu->OnClickPrivacy();
        std::string q = e->gate().root().find("Txt_GateQuestion")->label()->text;
        EXPECT_EQ(q.rfind(t.Get("GatePrompt", lang), 0), 0u) << lang;
        for (char d : e->gate().answer())
            EXPECT_NE(q.find(t.Get("GateDigit" + std::string(1, d), lang)), std::string::npos) << lang << " " << d;
        EXPECT_EQ(e->gate().root().find("Txt_GateTitle")->label()->text, t.Get("GateTitle", lang));
        e->gate().cancel();
    }
}

} // namespace
