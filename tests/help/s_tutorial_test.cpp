// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "help/s_tutorial_controller.h"
#include "platform/prefs/pref_store.h"
#include "scene/scene_controller.h"
#include "tests/support/game_fixture.h"

namespace {

// Runs the scene editor's eight help pages in a started game with its own data directory. Open
// starts the engine, settles the first-visit flag and calls Enter, which loads the screen and
// finds the two controllers that the tests press and read. The controllers belong to one visit of
// the screen, so Enter is needed again after leaving it. Simulated seconds are run after each
// opening or closing from the menu, before the result is judged.
class STutorialTest : public ::testing::Test {
protected:
    /// Opens the scene editor; firstVisit false marks its tutorial as already seen.
    void Open(bool firstVisit, const std::string& locale = "en_US.UTF-8") {
        engine = pwtest::startGame(data.path(), locale);
        ASSERT_TRUE(engine);
        engine->step();
        // The flag must be cleared before Enter, because the tutorial opens by itself as the
        // screen comes up. The step above comes first, ahead of any use of Singleton::instance.
        if (!firstVisit) Singleton::instance->SetSTutorial(false);
        Enter();
    }
    /// Opens the scene editor and finds its controllers.
    void Enter() {
        Singleton::instance->SetLoadState(1);
        ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
        for (int i = 0; i < 2; ++i) engine->step();
        scene = pwtest::findController<SceneController>(*engine);
        tutorial = pwtest::findController<STutorialController>(*engine);
        ASSERT_TRUE(scene && tutorial);
    }
    std::string Text(const pw::NodeRef& n) { return n->label()->text; }

    // Declared before engine and so destroyed after it: the engine was started on this path and
    // must be gone first.
    pwtest::TempDir data;
    std::unique_ptr<pw::Engine> engine;
    // Plain pointers into the current screen, valid only until that screen is left or the engine
    // restarts.
    SceneController* scene = nullptr;
    STutorialController* tutorial = nullptr;
};

TEST_F(STutorialTest, FirstVisitOpensPageOneWithoutPausingAndOnlyOnce) {
    Open(true);
    EXPECT_TRUE(tutorial->node()->activeSelf());
    EXPECT_TRUE(Singleton::instance->bShowTutorialPopup);
    EXPECT_EQ(engine->clock().timeScale(), 1.f);
    EXPECT_FALSE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf());
    // A missing key would read as the fallback 1, so 0 shows that the flag was written while the
    // tutorial is still open.
    EXPECT_EQ(engine->prefs().getInt("STutorial", 1), 0) << "stored false at once";
    EXPECT_EQ(Text(tutorial->Txt_Page), "1 / 8");
    EXPECT_EQ(Text(tutorial->Txt_Title), "[ Avatar ]");
    tutorial->OnClickPrev();
    EXPECT_EQ(Text(tutorial->Txt_Page), "1 / 8");
    tutorial->OnClickClose();
    pwtest::runSeconds(*engine, 0.6f);
    EXPECT_FALSE(tutorial->node()->activeSelf());
    EXPECT_TRUE(pwtest::findNode(*engine, "GO_BannerAds")->activeSelf());
    // The restart makes the flag come back from the stored preferences, not from memory. It also
    // leaves scene and tutorial stale, which is why the last check looks the controller up afresh.
    ASSERT_TRUE(engine->restart());
    engine->step();
    Singleton::instance->SetLoadState(1);
    ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
    engine->step();
    EXPECT_FALSE(pwtest::findController<STutorialController>(*engine)->node()->activeSelf());
}

TEST_F(STutorialTest, PagesTheirPanelAndTheLastPageByPlatform) {
    Open(false);
    scene->OnClickMenu();
    scene->OnClickTutorial();
    pwtest::runSeconds(*engine, 0.5f);
    // Page 1 is already showing when the loop starts, so the table begins at 2 and seven presses
    // of Next end on page 8. For the second text only its presence is compared, not its wording.
    struct Case { int page; const char* title; bool panel; bool text2; } cases[] = {
        {2, "[ Item ]", true, true},     {3, "[ Drag & Drop ]", false, true},  {4, "[ Speech Bubble ]", true, true},
        {5, "[ Delete ]", true, true},   {6, "[ Mirror ]", false, false},      {7, "[ Save / Load ]", true, true},
        {8, "[ Screenshot / Share / Video ]", false, true},
    };
    for (const Case& c : cases) {
        tutorial->OnClickNext();
        EXPECT_EQ(Text(tutorial->Txt_Page), std::to_string(c.page) + " / 8");
        EXPECT_EQ(Text(tutorial->Txt_Title), c.title);
        EXPECT_EQ(tutorial->GO_2->activeSelf(), c.panel) << c.page;
        EXPECT_EQ(!Text(tutorial->Txt_Tutorial2).empty(), c.text2) << c.page;
    }
    EXPECT_NE(Text(tutorial->Txt_Tutorial2).find("Pomwick/Movies"), std::string::npos) << "desktop: SDK level 0";
    // Page 8 is the upper end: another Next must not wrap round or count on.
    tutorial->OnClickNext();
    EXPECT_EQ(Text(tutorial->Txt_Page), "8 / 8");
    // Closing and reopening within the visit keeps the page, in the language of the moment.
    tutorial->OnClickClose();
    pwtest::runSeconds(*engine, 0.6f);
    // Both values change while the tutorial is closed, so the reopening below has to pick up the
    // new language and yet keep page 8.
    Singleton::instance->SetLanguage(5);
    Singleton::instance->SetAndroidSDK(29);
    scene->OnClickMenu();
    scene->OnClickTutorial();
    pwtest::runSeconds(*engine, 0.5f);
    EXPECT_EQ(Text(tutorial->Txt_Page), "8 / 8");
    EXPECT_NE(Text(tutorial->Txt_Title), "[ Screenshot / Share / Video ]");
    // A level read from a phone changes nothing here: the desktop stores into its folders.
    EXPECT_NE(Text(tutorial->Txt_Tutorial2).find("Pomwick/Movies"), std::string::npos);
    tutorial->OnClickClose();
    pwtest::runSeconds(*engine, 0.6f);
    // A new visit of the editor starts again at page 1.
    scene->Exit();
    ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
    Enter();
    // A failed ASSERT inside Enter returns only from Enter. Without this check the test would go
    // on with pointers that may be null.
    if (HasFatalFailure()) return;
    scene->OnClickMenu();
    scene->OnClickTutorial();
    pwtest::runSeconds(*engine, 0.5f);
    EXPECT_EQ(Text(tutorial->Txt_Page), "1 / 8");
}

} // namespace
