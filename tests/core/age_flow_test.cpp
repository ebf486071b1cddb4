// SPDX-License-Identifier: MIT
// The age window at first start and what a second start does instead, in the running game.
#include <gtest/gtest.h>

#include "core/age_controller.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "platform/input/widgets.h"
#include "platform/services/house_adverts.h"
#include "tests/support/game_fixture.h"

namespace {

// Searches the current screen only. Nodes under the persistent root, such as the banner, have to
// be looked up there. A screen must already be loaded, because root() is used unchecked.
pw::Node* Find(pw::Engine& e, const char* name) { return e.screens().root()->find(name); }

AgeController* AgeWindow(pw::Engine& e) {
    pw::Node* n = Find(e, "GO_WindowAge");
    return n ? n->behaviour<AgeController>() : nullptr;
}

// A missing node or label gives a text that no expected value matches, so the comparison fails
// with a readable message instead of following a null pointer.
std::string Shown(pw::Engine& e, const char* name) {
    pw::Node* n = Find(e, name);
    return n && n->label() ? n->label()->text : "<none>";
}

TEST(AgeTextTest, TwoDigitsAndTheTopValue) {
    // Single digits are padded to two, and of these values only 65, the slider's top, gets the
    // plus sign.
    const std::pair<int, const char*> cases[] = {{0, "00"}, {5, "05"}, {7, "07"}, {12, "12"}, {64, "64"}, {65, "65+"}};
    for (auto [v, text] : cases) EXPECT_EQ(AgeController::AgeText(v), text) << v;
}

TEST(AgeFlowTest, FirstStartAsksTheAgeInTheSystemLanguageThenStartsChildDirectedAdverts) {
    pwtest::TempDir dir;
    {
        // The enclosing block ends the first game before the second starts on the same folder, so
        // the second has only the stored values to go by.
        auto e = pwtest::startGame(dir.path(), "ja_JP.UTF-8");
        ASSERT_TRUE(e);
        ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
        pwtest::runSeconds(*e, 0.5f);
        AgeController* age = AgeWindow(*e);
        ASSERT_NE(age, nullptr);
        ASSERT_TRUE(age->node()->activeInHierarchy());
        EXPECT_TRUE(age->GO_Panel->activeInHierarchy());
        EXPECT_EQ(Shown(*e, "Txt_AgeEnter"), MessageTable::Shared(e->resources()).Get("AgeEnter", 1));
        EXPECT_EQ(Shown(*e, "Txt_Age"), "00");
        // The button's picture shows whether the age can be accepted: 148 at 0, and 088 once the
        // value is above it.
        EXPECT_EQ(age->Img_Button->picture()->name(), "148");

        // Accept at 0 does nothing at all, not even a sound.
        std::size_t sounds = e->recordedAudio()->effectsPlayed().size();
        age->OnClickAccept();
        pwtest::runSeconds(*e, 0.5f);
        EXPECT_EQ(e->recordedAudio()->effectsPlayed().size(), sounds);
        EXPECT_FALSE(e->prefs().get("Age"));
        EXPECT_TRUE(age->node()->activeInHierarchy());

        for (int i = 0; i < 7; ++i) age->OnClickRight();
        EXPECT_EQ(Shown(*e, "Txt_Age"), "07");
        EXPECT_EQ(age->Img_Button->picture()->name(), "088");
        age->OnClickAccept();
        // The window closes over several frames, so it is checked only after the close has had
        // time to finish.
        pwtest::runSeconds(*e, 0.6f);
        EXPECT_FALSE(age->node()->activeInHierarchy());
        EXPECT_FALSE(age->GO_Panel->activeInHierarchy());
        auto stored = e->prefs().get("Age");
        ASSERT_TRUE(stored);
        // The plain number is stored, not the padded label: the window shows 07 while the store
        // keeps 7.
        EXPECT_EQ(std::get<std::string>(*stored), "7");
        EXPECT_EQ(std::get<std::string>(*e->prefs().get("AgeCheckYear")), "2026");

        // The cast gives null for any other provider, so the next check also proves that the house
        // adverts are the ones running.
        auto* ads = dynamic_cast<pw::HouseAdverts*>(Singleton::instance->Adverts());
        ASSERT_NE(ads, nullptr);
        // 7 entered in the current year is below 13, hence child directed.
        EXPECT_EQ(ads->requestConfiguration().tagForChildDirectedTreatment, pw::ChildDirected::True);
        EXPECT_EQ(ads->requestConfiguration().maxAdContentRating, pw::ContentRating::PG);
        EXPECT_TRUE(ads->initialized());
        EXPECT_TRUE(Singleton::instance->IsAdSdkReady());
        EXPECT_NE(Singleton::instance->interstitial, nullptr);
        // The banner exists but stays hidden in the main menu.
        pw::Node* banner = e->screens().persistentRoot().find("HouseBanner");
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->activeSelf());
    }
    // Second start: straight to the adverts, no age window; 7 entered this year is still a child.
    auto e = pwtest::startGame(dir.path(), "ja_JP.UTF-8");
    ASSERT_TRUE(e);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    pwtest::runSeconds(*e, 0.5f);
    // The window's node is still part of the screen on a second start, it is just not active, so
    // Find must return it here.
    EXPECT_FALSE(Find(*e, "GO_WindowAge")->activeInHierarchy());
    ASSERT_NE(Singleton::instance->Adverts(), nullptr);
    EXPECT_TRUE(Singleton::instance->GetADInit());
    EXPECT_TRUE(Singleton::instance->IsAdSdkReady());
}

TEST(AgeFlowTest, SliderEnds) {
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
    pwtest::runSeconds(*e, 0.5f);
    AgeController* age = AgeWindow(*e);
    ASSERT_NE(age, nullptr);

    age->OnClickLeft();   // at 0: stays, not acceptable
    EXPECT_EQ(Shown(*e, "Txt_Age"), "00");
    EXPECT_EQ(age->Img_Button->picture()->name(), "148");

    // No button is pressed here, so the label and the picture have to follow the slider's own
    // change of value.
    pw::setSliderValue(*age->Sli_Age, 64, true);   // dragging the slider
    EXPECT_EQ(Shown(*e, "Txt_Age"), "64");
    EXPECT_EQ(age->Img_Button->picture()->name(), "088");
    age->OnClickRight();
    EXPECT_EQ(Shown(*e, "Txt_Age"), "65+");
    age->OnClickRight();   // no further than 65
    // Read from the slider itself, because the label alone would not show that the value stopped
    // at 65.
    EXPECT_EQ(age->Sli_Age->slider()->value, 65);
    age->OnClickAccept();
    pwtest::runSeconds(*e, 0.6f);
    // The plus sign belongs to the label only; the store gets the bare number, as it did for 7.
    EXPECT_EQ(std::get<std::string>(*e->prefs().get("Age")), "65");
    EXPECT_EQ(Singleton::instance->Adverts() != nullptr, true);
}

} // namespace
