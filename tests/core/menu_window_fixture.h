// SPDX-License-Identifier: MIT
#pragma once
// The main menu of a second start (a grown-up's age already entered), for tests of its windows
// and links.

#include <gtest/gtest.h>

#include "core/build_settings.h"
#include "core/menu_controller.h"
#include "core/review_controller.h"
#include "platform/prefs/data_dir.h"
#include "tests/support/game_fixture.h"

// No age window is in the way, and adverts may link out (not child-directed).
class MenuWindowTest : public testing::Test {
protected:
    void SetUp() override {
        {
            auto store = pw::PrefStore::open(dir.path() / pw::kPrefsFileName);
            ASSERT_TRUE(store);
            store->setString("Age", "30");
            store->setString("AgeCheckYear", "2026");
            ASSERT_TRUE(store->flush());
        }
        e = pwtest::startGame(dir.path(), locale);
        ASSERT_TRUE(e);
        for (const std::string& a : BuildSettings::AllAddresses()) e->device().allowAddress(a);
        ASSERT_TRUE(pwtest::runUntilScreen(*e, "02.Main", 10));
        pwtest::runSeconds(*e, 0.5f);
        menu = e->screens().root()->behaviour<MenuController>();
        ASSERT_NE(menu, nullptr);
        review = e->screens().root()->find("GO_WindowReview")->behaviour<ReviewController>();
        ASSERT_NE(review, nullptr);
    }
    void Back() {
        e->input().backKey();
        e->step();
    }
    std::size_t Opened() const { return e->device().openedAddresses().size(); }

    std::string locale = "en_US.UTF-8";
    pwtest::TempDir dir;
    std::unique_ptr<pw::Engine> e;
    MenuController* menu = nullptr;
    ReviewController* review = nullptr;
};

