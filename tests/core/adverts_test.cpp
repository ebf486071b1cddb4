// SPDX-License-Identifier: MIT
// The advert start and schedule of the global state, driven through the advertising interface
// by a provider whose outcomes each test chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_options.h"
#include "core/singleton.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/node/tween.h"
#include "platform/screen/controller_registry.h"
#include "platform/screen/game_context.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"
#include "tests/core/fake_adverts.h"
#include "tests/support/game_fixture.h"

namespace {

// The global state on its own: clock, routines and a device at 2026-06-01, no screens shown.
class AdvertsTest : public testing::Test {
protected:
    // The screen manager is built from services and only then entered in it, so the clock,
    // routines, tweens, resources and device must be filled in before it, and screens straight
    // after.
    AdvertsTest() : resources(dir.path()), device(DeviceAt2026()) {
        services.clock = &clock;
        services.routines = &routines;
        services.tweens = &tweens;
        services.resources = &resources;
        services.device = &device;
        screens = std::make_unique<pw::ScreenManager>(services, registry);
        services.screens = screens.get();
        services.game = &game;
        singleton.m_services = &services;
        // Ownership goes to the caller while the fixture keeps a plain pointer. The outcomes from
        // prepare are set before the provider is handed over, so they already hold at the first
        // call the game makes on it.
        game.set(CoreOptions{.AdvertFactory = [this](Singleton&) {
            auto f = std::make_unique<pwtest::FakeAdverts>();
            fake = f.get();
            prepare(*f);
            return f;
        }});
    }
    ~AdvertsTest() override {
        // The destructor body runs before any member is destroyed, so the singleton's routines are
        // cancelled while both it and the runner still exist.
        routines.cancel(&singleton);
    }

    static pw::DeviceOptions DeviceAt2026() {
        pw::DeviceOptions o;
        o.fixedTime = pw::LocalTime{2026, 6, 1, 10, 0, 0};
        o.headless = true;
        return o;
    }

    /// Starts the adverts with this stored age and year and delivers every callback.
    void start(const std::string& age, const std::string& year) {
        singleton.sAge = age;
        singleton.sAgeCheckYear = year;
        singleton.AdInit();
        ASSERT_NE(fake, nullptr);
        fake->deliverAll();
    }

    /// Advances game time in tenths of a second (the clock's longest step), then the SDK's events.
    void runGameSeconds(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest step count: 5 seconds make 50 steps,
        // even if the float product ends up slightly under 50.
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) {
            pw::FrameTime t = clock.advance(0.1f);
            routines.tick(t, pw::RoutineRunner::Phase::Update);
        }
        // The counting tests never call AdInit, so no provider exists there and the pointer is
        // still null.
        if (fake) fake->deliverAll();
    }

    // Read once, when the factory runs. A test must therefore replace it before AdInit; a later
    // change has no effect on a provider that is already made.
    std::function<void(pwtest::FakeAdverts&)> prepare = [](pwtest::FakeAdverts&) {};
    // Must be declared before resources, which takes its path in the constructor's initialiser
    // list.
    pwtest::TempDir dir;
    pw::FrameClock clock;
    pw::RoutineRunner routines;
    pw::Tweens tweens;
    pw::Resources resources;
    pw::Device device;
    pw::ControllerRegistry registry;
    pw::Services services;
    std::unique_ptr<pw::ScreenManager> screens;
    // Declared after the clock, the routine runner and the device it reaches through services, so
    // it is destroyed before them.
    Singleton singleton;
    // Not owned. It points at the provider the factory made last, or is null until AdInit has
    // called the factory.
    pwtest::FakeAdverts* fake = nullptr;
    std::vector<std::string> errors;
    pw::GameContext game;
    pw::LogSink logSink = [this](pw::LogLevel level, std::string_view m) {
        if (level == pw::LogLevel::Error) errors.emplace_back(m);
    };
    // Holds the address of logSink, so it must come after it: members are destroyed in reverse
    // order, which ends the scope before the sink goes.
    pw::LogSinkScope logScope{&logSink};
};

struct AgeCase {
    const char* age;
    const char* year;
    bool childDirected;
};

TEST_F(AdvertsTest, ChildDirectedByTheAgeInTheCurrentYear) {
    // The stored age grows by the years passed since the stored year, with the device fixed in
    // 2026: 10 from 2023 gives 10 + 3 = 13. Below 13 is child directed, 13 is not.
    const AgeCase cases[] = {
        {"12", "2026", true},   // 12 this year
        {"13", "2026", false},  // 13 this year
        {"12", "2025", false},  // 12 last year: 13 now
        {"10", "2023", false},  // 10 three years ago: 13 now
        {"7", "2026", true},
        {"65", "2026", false},
    };
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.age) + " in " + c.year);
        // Cleared so that the check after AdInit proves this row called the factory, and does not
        // pass on the pointer left by the row before.
        fake = nullptr;
        Singleton s;
        s.m_services = &services;
        s.sAge = c.age;
        s.sAgeCheckYear = c.year;
        s.AdInit();
        ASSERT_NE(fake, nullptr);
        // Checked before deliverAll, so both the configuration and the consent parameters have to
        // be set inside AdInit itself and not in a later callback.
        ASSERT_TRUE(fake->log.config);
        EXPECT_EQ(fake->log.config->maxAdContentRating, pw::ContentRating::PG);
        // From 13 up the tag is left Unspecified, not set to False, while the consent parameter
        // below is a plain yes or no.
        EXPECT_EQ(fake->log.config->tagForChildDirectedTreatment,
                  c.childDirected ? pw::ChildDirected::True : pw::ChildDirected::Unspecified);
        ASSERT_TRUE(fake->log.consent);
        EXPECT_EQ(fake->log.consent->tagForUnderAgeOfConsent, c.childDirected);
        EXPECT_TRUE(fake->log.mainThread);
        fake->deliverAll();
        // The runner outlives this local state, so its routines must end before it leaves scope.
        routines.cancel(&s);
    }
}

TEST_F(AdvertsTest, StartsBannerHiddenAndLoadsAFirstInterstitial) {
    start("30", "2026");
    EXPECT_TRUE(errors.empty());
    // Each callback queues the next step: consent update, form, SDK start, then the advert loads.
    // One round of delivery would stop after the update, hence deliverAll in start.
    EXPECT_EQ(fake->log.formRequests, 1);
    EXPECT_EQ(fake->log.initializeCalls, 1);
    EXPECT_EQ(fake->log.bannersCreated, 1);
    EXPECT_EQ(fake->log.bannerLoads, 1);
    EXPECT_FALSE(fake->log.bannerShown);
    EXPECT_EQ(fake->log.interstitialLoads, 1);
    ASSERT_NE(singleton.interstitial, nullptr);
    EXPECT_EQ(singleton.adUnitIdBanner, "house-banner");

    singleton.ShowBannerAD();
    EXPECT_TRUE(fake->log.bannerShown);
    singleton.HideBannerAD();
    EXPECT_FALSE(fake->log.bannerShown);
}

struct ConsentCase {
    const char* name;
    bool updateFails, formFails, canRequest;
    int forms, initializations;
    const char* logged;   // part of the logged error, or "" for none
};

TEST_F(AdvertsTest, ConsentFailuresMeanNoAdvertsInThisRun) {
    // An update error ends the chain before the form, so forms is 0. A form error and a refusal
    // both come after one form request. No row reaches initialize, and the refusal is not logged
    // as an error.
    const ConsentCase cases[] = {
        {"update error", true, false, true, 0, 0, "information update failed: offline"},
        {"form error", false, true, true, 1, 0, "consent form failed: form broke"},
        {"ads may not be requested", false, false, false, 1, 0, ""},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink collects for the whole test, so without this the size check below would also
        // count the errors of earlier rows.
        errors.clear();
        fake = nullptr;
        prepare = [&](pwtest::FakeAdverts& f) {
            if (c.updateFails) f.consentUpdate = pw::fail("offline");
            if (c.formFails) f.consentForm = pw::fail("form broke");
            f.canRequest = c.canRequest;
        };
        Singleton s;
        s.m_services = &services;
        s.sAge = "30";
        s.sAgeCheckYear = "2026";
        s.AdInit();
        fake->deliverAll();
        EXPECT_EQ(fake->log.formRequests, c.forms);
        EXPECT_EQ(fake->log.initializeCalls, c.initializations);
        EXPECT_EQ(fake->log.bannersCreated, 0);
        EXPECT_EQ(fake->log.interstitialLoads, 0);
        if (*c.logged) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }
        // Nothing the game does later requests an advert or shows one.
        s.ShowBannerAD();
        s.ShowInterstitialAD();
        s.RefreshInterAd();
        fake->deliverAll();
        EXPECT_EQ(fake->log.interstitialLoads, 0);
        EXPECT_EQ(fake->log.interstitialShows, 0);
        // The schedule value reads -1 when nothing is being counted, 0 while seconds are counted
        // and 1 once an advert is due.
        EXPECT_EQ(s.GetShowAdFull(), -1);
        routines.cancel(&s);
    }
}

TEST_F(AdvertsTest, RefreshBeforeTheSdkStartedDoesNothing) {
    singleton.RefreshInterAd();
    singleton.ShowInterstitialAD();
    singleton.ShowBannerAD();
    EXPECT_EQ(fake, nullptr);
    EXPECT_EQ(singleton.interstitial, nullptr);
    EXPECT_EQ(singleton.GetShowAdFull(), -1);
}

TEST_F(AdvertsTest, FailedInterstitialLoadShowsNothingAndStartsANewLoad) {
    prepare = [](pwtest::FakeAdverts& f) { f.interstitialLoadFails = true; };
    start("30", "2026");
    // The fake counts the request before its outcome is known, so a failed load is counted too.
    EXPECT_EQ(fake->log.interstitialLoads, 1);
    EXPECT_EQ(singleton.interstitial, nullptr);

    // Sets the due state directly instead of running 240 seconds of game time.
    singleton.iShowAdFull = 1;
    singleton.iAdFullCurrent = 240;
    singleton.ShowInterstitialAD();
    fake->deliverAll();
    EXPECT_EQ(fake->log.interstitialShows, 0);
    // With no advert in hand the call requests another load, and the schedule still goes back to
    // -1 with 0 seconds, as if an advert had been shown.
    EXPECT_EQ(fake->log.interstitialLoads, 2);
    EXPECT_EQ(singleton.GetShowAdFull(), -1);
    EXPECT_EQ(singleton.iAdFullCurrent, 0);

    // Once a load works, the next due advert shows.
    fake->interstitialLoadFails = false;
    // This call finds no advert and only requests one; the second call shows it. The schedule is
    // at -1 by now, so being due is not a condition of ShowInterstitialAD itself.
    singleton.ShowInterstitialAD();
    fake->deliverAll();
    ASSERT_NE(singleton.interstitial, nullptr);
    singleton.ShowInterstitialAD();
    EXPECT_EQ(fake->log.interstitialShows, 1);
}

TEST_F(AdvertsTest, ClosingAnInterstitialLoadsTheNextAndCountsAgainFromZero) {
    start("30", "2026");
    singleton.iAdFullCurrent = 240;
    singleton.iShowAdFull = 1;
    singleton.ShowInterstitialAD();
    fake->deliverAll();
    EXPECT_EQ(fake->log.interstitialShows, 1);
    EXPECT_EQ(singleton.GetShowAdFull(), -1);

    fake->closeShown();   // the closed event frees the advert it came from: no crash
    fake->deliverAll();
    // One load came from the start and one from the closed event, so the next advert is in hand
    // well before it is due.
    EXPECT_EQ(fake->log.interstitialLoads, 2);
    EXPECT_EQ(fake->log.interstitialsDestroyed, 1);
    ASSERT_NE(singleton.interstitial, nullptr);
    // Closed outside the main menu: counting restarted from 0.
    EXPECT_EQ(singleton.GetShowAdFull(), 0);
    runGameSeconds(5);
    EXPECT_EQ(singleton.iAdFullCurrent, 5);
}

TEST_F(AdvertsTest, CountedSecondsCarryOverBetweenEditorVisits) {
    singleton.StartCountAdFullTime();
    EXPECT_EQ(singleton.GetShowAdFull(), 0);
    runGameSeconds(200);
    EXPECT_EQ(singleton.iAdFullCurrent, 200);
    // Stopping holds the count and does not clear it, so 30 seconds outside the editor leave it at
    // 200.
    singleton.StopCountAdFullTime();   // the loading screen
    runGameSeconds(30);
    EXPECT_EQ(singleton.iAdFullCurrent, 200);

    singleton.StartCountAdFullTime();   // the next editor
    // 200 + 39 = 239, one second short, so the state stays 0. The next second reaches 240 and
    // turns it to 1.
    runGameSeconds(39);
    EXPECT_EQ(singleton.GetShowAdFull(), 0);
    runGameSeconds(1.05f);
    EXPECT_EQ(singleton.iAdFullCurrent, 240);
    EXPECT_EQ(singleton.GetShowAdFull(), 1);
    // Counting ends at the limit, so further time does not push the value past 240.
    runGameSeconds(10);
    EXPECT_EQ(singleton.iAdFullCurrent, 240);
}

TEST_F(AdvertsTest, NoCountingWhileGameTimeIsPaused) {
    singleton.StartCountAdFullTime();
    runGameSeconds(3);
    clock.setTimeScale(0);
    // The 1000 steps still tick the routines, but at time scale 0 they add no game time. The count
    // resumes from 3 afterwards: 3 + 2 = 5.
    runGameSeconds(100);
    EXPECT_EQ(singleton.iAdFullCurrent, 3);
    clock.setTimeScale(1);
    runGameSeconds(2);
    EXPECT_EQ(singleton.iAdFullCurrent, 5);
}

TEST_F(AdvertsTest, StartingTwiceCountsOnce) {
    singleton.StartCountAdFullTime();
    singleton.StartCountAdFullTime();
    // A second counting routine running beside the first would give 20 here.
    runGameSeconds(10);
    EXPECT_EQ(singleton.iAdFullCurrent, 10);
}

} // namespace
