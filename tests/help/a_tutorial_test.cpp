// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/message_table.h"
#include "help/a_tutorial_controller.h"
#include "tests/avatar/editor_fixture.h"

namespace {

using edtest::EditorTest;

// Runs the avatar editor's help pages inside the real editor screen. Each test opens the editor,
// brings the tutorial up through the first-visit flag or the menu, turns pages, and reads the
// labels, panel and picture that result. The controller is looked up through the fixture, while
// editor is a stored pointer that has to be found again after the screen has been left. Opening
// and closing take time, so the helpers run the engine on before the next check.
class ATutorialTest : public EditorTest {
protected:
    ATutorialController* Tutorial() { return Find<ATutorialController>(); }
    std::string Text(const pw::NodeRef& n) { return n->label()->text; }
    void Reopen() {
        editor->OnClickMenu();
        editor->OnClickTutorial();
        Seconds(0.5f);
    }
    void Close() {
        Tutorial()->OnClickClose();
        Seconds(0.6f);
    }
};

TEST_F(ATutorialTest, FirstVisitOpensPageOneWithoutPausingAndStoresTheFlag) {
    Open(0, true);
    ATutorialController* t = Tutorial();
    ASSERT_TRUE(t && t->node()->activeSelf());
    EXPECT_TRUE(Singleton::instance->bShowTutorialPopup);
    EXPECT_FALSE(Singleton::instance->GetATutorial());
    // The fallback given here is 1, so reading 0 proves that the flag was really stored and not
    // just absent.
    EXPECT_EQ(engine->prefs().getInt("ATutorial", 1), 0);
    EXPECT_EQ(engine->services().clock->timeScale(), 1);
    EXPECT_FALSE(t->bFirst);
    EXPECT_EQ(Text(t->Txt_Page), "1 / 6");
    EXPECT_EQ(Text(t->Txt_Title), "[ Category and Item ]");
    EXPECT_FALSE(editor->GO_BannerAds->activeSelf());
}

TEST_F(ATutorialTest, PagesFollowTheTableAtBothEnds) {
    Open();
    Reopen();
    ATutorialController* t = Tutorial();
    struct Row { int page; const char* title; bool second; bool text2; const char* picture; };
    const Row rows[] = {{1, "[ Category and Item ]", true, true, "A1"}, {2, "[ Decorate Background ]", false, true, "A2"},
                        {3, "[ Change Color ]", false, false, "A3"},     {4, "[ Delete ]", true, true, "A4"},
                        {5, "[ Mirror ]", false, false, "A5"},           {6, "[ Layer Switch ]", false, true, "A6"}};
    // Page 1 is the lower end: stepping back must neither wrap to 6 nor reach 0.
    t->OnClickPrev();
    EXPECT_EQ(t->iPage, 1);
    for (const Row& r : rows) {
        // The first row describes the page already open, so Next is pressed five times in all and
        // the loop ends on page 6.
        if (r.page > 1) t->OnClickNext();
        EXPECT_EQ(t->iPage, r.page);
        EXPECT_EQ(Text(t->Txt_Page), std::to_string(r.page) + " / 6");
        EXPECT_EQ(Text(t->Txt_Title), r.title);
        EXPECT_EQ(t->GO_2->activeSelf(), r.second) << r.page;
        EXPECT_EQ(!Text(t->Txt_Tutorial2).empty(), r.text2) << r.page;
        EXPECT_EQ(Sprite(t->Img_Capture), r.picture);
    }
    t->OnClickNext();
    EXPECT_EQ(t->iPage, 6);
}

TEST_F(ATutorialTest, ThePageIsKeptAndShownInTheNewLanguageWithinAVisit) {
    Open();
    Reopen();
    ATutorialController* t = Tutorial();
    for (int i = 0; i < 3; ++i) t->OnClickNext();
    Close();
    // The change is made while the tutorial is closed; its labels are filled again only when it is
    // next opened.
    Singleton::instance->SetLanguage(6);
    EXPECT_EQ(Text(t->Txt_Title), "[ Delete ]") << "nothing re-renders at the change itself";
    Reopen();
    EXPECT_EQ(t->iPage, 4);
    EXPECT_EQ(Text(t->Txt_Title), MessageTable::Text(engine->resources(), "ATutorial4Title", 6));
    // Guards the comparison above: if the table gave the English title for language 6 too, that
    // check alone would prove nothing.
    EXPECT_NE(Text(t->Txt_Title), "[ Delete ]");
    Close();
    // A new visit of the screen starts at page 1 again.
    editor->Exit();
    ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
    Singleton::instance->SetLoadState(2);
    engine->screens().load("05.Avatar");
    Frames(3);
    // Reopen goes through editor, so it must point at the new visit's controller before the call.
    editor = Find<AvatarController>();
    ASSERT_TRUE(editor);
    Reopen();
    EXPECT_EQ(Tutorial()->iPage, 1);
}

} // namespace
