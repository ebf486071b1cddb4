// SPDX-License-Identifier: MIT
// The common window behaviour in the running game: the main menu's review window, the
// more-games template, and an interstitial over the menu.
#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/menu_controller.h"
#include "core/message_table.h"
#include "core/more_apps_controller.h"
#include "core/review_controller.h"
#include "core/singleton.h"
#include "platform/node/tween.h"
#include "platform/prefs/data_dir.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gate_answer.h"
#include "tests/core/menu_window_fixture.h"

namespace {

TEST_F(MenuWindowTest, ReviewOpensPausedAndBackClosesItOnRealTime) {
    menu->OnClickWindowReview();
    EXPECT_TRUE(Singleton::instance->GetShowReviewPopup());
    // The pause takes hold within the click itself, before any frame has run.
    EXPECT_EQ(e->clock().timeScale(), 0);
    pwtest::runSeconds(*e, 0.5f);
    EXPECT_TRUE(review->GO_Panel->activeInHierarchy());
    // Full scale is reached while the time scale is 0, so the opening animation cannot depend on
    // game time.
    EXPECT_EQ(review->GO_Window->localScale().x, 1);
    EXPECT_EQ(Singleton::instance->GetShowReviewPopup(), true);
    EXPECT_EQ(review->Txt_ReviewText->label()->text, MessageTable::Shared(e->resources()).Get("ReviewText", 0));

    Back();   // closes the window, does not quit
    EXPECT_FALSE(e->quitRequested());
    pwtest::runSeconds(*e, 0.3f);
    // The close animation is caught midway: at 0.3 s the node is still active but already shrunk
    // below 0.9, and by 0.5 s it must be gone.
    EXPECT_TRUE(review->node()->activeInHierarchy());   // closing, game time still paused
    EXPECT_LT(review->GO_Window->localScale().x, 0.9f);
    pwtest::runSeconds(*e, 0.2f);
    EXPECT_FALSE(review->node()->activeInHierarchy());
    EXPECT_FALSE(review->GO_Panel->activeInHierarchy());
    EXPECT_FALSE(Singleton::instance->GetShowReviewPopup());
    // Closing has to undo both effects of opening, the flag and the pause; a time scale left at 0
    // would freeze whatever runs on game time.
    EXPECT_EQ(e->clock().timeScale(), 1);
    EXPECT_EQ(Opened(), 0u);   // closing without choosing review opens nothing

    // Reopened, the window is whole again.
    menu->OnClickWindowReview();
    pwtest::runSeconds(*e, 0.6f);
    // Closing shrinks the window, so reopening must bring back scale and alpha, or the second
    // showing would stay small or faint.
    EXPECT_EQ(review->GO_Window->localScale().x, 1);
    EXPECT_FLOAT_EQ(pw::nodeAlpha(*review->GO_Window), 1);

    // Now nothing is shown: Back quits.
    review->OnClickClose();
    // The close has to finish first, since Back during an open window goes to the window and not
    // to the menu's quit.
    pwtest::runSeconds(*e, 0.5f);
    Back();
    EXPECT_TRUE(e->quitRequested());
}

// The flag sits in Singleton and the time scale in the engine clock, and both outlast the menu
// screen. If the window did not reset them when its screen goes away, the flag would stay true and
// the loading screen would start at time scale 0.
TEST_F(MenuWindowTest, AWindowLeftOpenWithItsScreenTakesItsFlagAndPauseWithIt) {
    menu->OnClickWindowReview();
    ASSERT_TRUE(Singleton::instance->GetShowReviewPopup());
    ASSERT_EQ(e->clock().timeScale(), 0);
    // The screen changes under the open window (a load asked for before it opened).
    Singleton::instance->SetLoadState(1);
    e->screens().load("03.Loading");
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "03.Loading", 2));
    EXPECT_FALSE(Singleton::instance->GetShowReviewPopup());
    EXPECT_EQ(e->clock().timeScale(), 1) << "the next screen runs on game time";
    EXPECT_TRUE(pwtest::runUntilScreen(*e, "04.Scene", 10)) << "the loading screen moves on";
}

TEST_F(MenuWindowTest, ReviewOpensTheStorePageOnceAfterTheCloseAnimation) {
    menu->OnClickWindowReview();
    pwtest::runSeconds(*e, 0.5f);
    // The click only starts the close; the store page is asked for once the animation is over,
    // which is why nothing is open 0.2 s later and the gate shows by 0.5 s.
    review->OnClickReview();
    review->OnClickReview();   // a second tap while closing changes nothing
    pwtest::runSeconds(*e, 0.2f);
    EXPECT_EQ(Opened(), 0u);
    pwtest::runSeconds(*e, 0.3f);
    ASSERT_TRUE(e->gate().shown());   // the window has finished closing; a grown-up answers
    EXPECT_FALSE(review->node()->activeInHierarchy());
    EXPECT_EQ(Opened(), 0u);
    pwtest::answerGate(*e);
    // Exactly one address, although the button was tapped twice.
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(e->device().openedAddresses()[0], BuildSettings::StorePage(0));
    // The choice is cleared once it has been used; if it stayed set, the plain close below would
    // open the store page again.
    EXPECT_FALSE(review->bReview);

    // Used again, closed with the close button: nothing more opens.
    menu->OnClickWindowReview();
    pwtest::runSeconds(*e, 0.5f);
    review->OnClickClose();
    pwtest::runSeconds(*e, 0.5f);
    EXPECT_EQ(Opened(), 1u);
}

TEST_F(MenuWindowTest, MenuLinks) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // three lambdas have three different types and the braced list could not be deduced.
    for (auto click : {+[](MenuController& m) { m.OnClickPrivacy(); }, +[](MenuController& m) { m.OnClickOtherGames(); },
                       +[](MenuController& m) { m.OnClickAd(3); }}) {
        click(*menu);
        ASSERT_TRUE(e->gate().shown());
        // The gate is answered before the next click, so each link gets its own question and the
        // addresses are recorded in click order.
        pwtest::answerGate(*e);
    }
    // Promotions are numbered from 1, so 0 lies below the range, and 6 has no page either.
    menu->OnClickAd(0);
    menu->OnClickAd(6);
    EXPECT_FALSE(e->gate().shown());   // no page, no question
    const std::vector<std::string> want = {BuildSettings::PrivacyPolicy(), BuildSettings::DeveloperPage(0),
                                           BuildSettings::OtherGamePage(3, 0)};
    // Comparing the whole list checks the order too, and that the clicks on 0 and 6 added nothing.
    EXPECT_EQ(e->device().openedAddresses(), want);
}

TEST_F(MenuWindowTest, EveryPromotionHasItsPictureInEveryLanguage) {
    for (int n = 1; n <= BuildSettings::kOtherGameCount; ++n) {
        EXPECT_EQ(BuildSettings::OtherGamePicture(n), "UI/Promo_" + std::to_string(n));
        // Languages run from 0 to 11; -1 and 12 are the nearest values outside and 99 a distant
        // one, and each must give the picture without a language suffix.
        for (int lang : {-1, 12, 99}) EXPECT_EQ(BuildSettings::OtherGamePicture(n, lang), BuildSettings::OtherGamePicture(n));
        for (int lang = 0; lang < 12; ++lang)
            EXPECT_TRUE(e->resources().pictureExists(BuildSettings::OtherGamePicture(n, lang))) << n << " " << lang;
    }
    // The promotion number comes first and the language second: promotion 3 in language 1 ends in
    // _3_1.
    EXPECT_EQ(BuildSettings::OtherGamePicture(3, 1), "UI/Promo_3_1");
}

TEST_F(MenuWindowTest, InterstitialPausesTheMusicAndRestartsItWhenClosed) {
    // Without a ready SDK and a loaded advert the call below would have nothing to show, so the
    // test stops here instead of failing later on the music.
    ASSERT_TRUE(Singleton::instance->IsAdSdkReady());
    ASSERT_NE(Singleton::instance->interstitial, nullptr);
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "Music/Main");
    Singleton::instance->ShowInterstitialAD();
    pwtest::runSeconds(*e, 0.2f);
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "");
    // The advert hangs under the persistent root, not under the menu's own root, so a search from
    // screens().root() would be the wrong place.
    pw::Node* close = e->screens().persistentRoot().find("HouseInterstitialClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->activeInHierarchy());
    close->button()->onClick();
    pwtest::runSeconds(*e, 0.2f);
    EXPECT_EQ(e->recordedAudio()->currentMusic(), "Music/Main");
    // Closed in the main menu: no counting, and the next advert is loading or loaded.
    EXPECT_EQ(Singleton::instance->GetShowAdFull(), -1);
    // An interstitial object exists while no HouseInterstitial node does: the closed advert's view
    // is gone and the object belongs to the next one.
    EXPECT_NE(Singleton::instance->interstitial, nullptr);
    EXPECT_EQ(e->screens().persistentRoot().find("HouseInterstitial"), nullptr);
}

class MoreAppsTest : public MenuWindowTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so the game comes up in Russian, which the test below expects
        // as language 9 in the message table.
        locale = "ru_RU.UTF-8";
        MenuWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the code below would go on with a game that may not have started.
        if (HasFatalFailure()) return;
        pw::Node* n = e->screens().instantiate("Prefab/MoreApps", *e->screens().root());
        ASSERT_NE(n, nullptr) << e->screens().lastError();
        more = n->behaviour<MoreAppsController>();
        ASSERT_NE(more, nullptr);
        // The prefab arrives inactive; it takes PopupWindow::Open to show it.
        EXPECT_FALSE(n->activeSelf());
    }
    MoreAppsController* more = nullptr;
};

TEST_F(MoreAppsTest, TitlesInTheLanguageAndNoCoastingWhileOpening) {
    // The window gets the address of its Singleton flag, and the end of the test checks that
    // closing has cleared it.
    PopupWindow::Open(*menu, *more->node(), nullptr, &Singleton::instance->bShowMoreAppsPopup, true);
    e->step();
    const MessageTable& t = MessageTable::Shared(e->resources());
    EXPECT_EQ(more->Txt_Title3->label()->text, t.Get("OtherGame3", 9));
    EXPECT_EQ(more->Txt_Button5->label()->text, t.Get("PlayNow", 9));
    // Inertia is off while the window opens, so the list cannot coast during the animation, and is
    // back on once 0.5 s have passed.
    EXPECT_FALSE(more->SR_Contents->scrollView()->inertia);
    pwtest::runSeconds(*e, 0.5f);
    EXPECT_TRUE(more->SR_Contents->scrollView()->inertia);

    more->OnClickAd(2);
    pwtest::answerGate(*e);
    EXPECT_EQ(e->device().openedAddresses().back(), BuildSettings::OtherGamePage(2, 0));

    more->OnClickClose();
    pwtest::runSeconds(*e, 0.5f);
    EXPECT_FALSE(more->node()->activeInHierarchy());
    EXPECT_FALSE(Singleton::instance->bShowMoreAppsPopup);
    EXPECT_EQ(e->clock().timeScale(), 1);
}

} // namespace
