// SPDX-License-Identifier: MIT
#pragma once
// An advertising SDK whose outcomes the test chooses, recording what the game asked of it.
// Callbacks wait in a queue until the test delivers them, as the real SDK does between frames.

#include <deque>
#include <functional>
#include <optional>

#include "platform/services/adverts.h"

namespace pwtest {

struct FakeAdvertLog {
    std::optional<pw::RequestConfiguration> config;
    std::optional<pw::ConsentRequestParameters> consent;
    bool mainThread = false;
    int formRequests = 0, initializeCalls = 0, bannersCreated = 0, bannerLoads = 0, bannerShows = 0, bannerHides = 0;
    int interstitialLoads = 0, interstitialShows = 0, interstitialsDestroyed = 0;
    bool bannerShown = false;
};

class FakeAdverts;
class FakeAdverts final : public pw::AdvertService, public pw::ConsentInformation {
public:
    // Outcomes.
    pw::Status consentUpdate;
    pw::Status consentForm;
    bool canRequest = true;
    bool interstitialLoadFails = false;
    bool interstitialReady = true;   // canShowAd() of loaded interstitials

    FakeAdvertLog log;
    /// The interstitial shown last, to close it as the player would.
    pw::InterstitialAd* shown = nullptr;

    void setRaiseEventsOnMainThread(bool on) override { log.mainThread = on; }
    void setRequestConfiguration(const pw::RequestConfiguration& c) override { log.config = c; }
    pw::ConsentInformation& consent() override { return *this; }
    void update(const pw::ConsentRequestParameters& p, std::function<void(pw::Status)> done) override {
        log.consent = p;
        post([this, done] { done(consentUpdate); });
    }
    void loadAndShowFormIfRequired(std::function<void(pw::Status)> dismissed) override {
        ++log.formRequests;
        post([this, dismissed] { dismissed(consentForm); });
    }
    bool canRequestAds() const override { return canRequest; }
    void initialize(std::function<void()> done) override {
        ++log.initializeCalls;
        post(done);
    }
    pw::AdSize portraitAnchoredAdaptiveBannerSize(int w) override { return {w, w / 6}; }
    std::unique_ptr<pw::BannerView> createBanner(const std::string&, pw::AdSize, pw::AdPosition) override;
    void loadInterstitial(const std::string&, const pw::AdRequest&,
                          std::function<void(pw::Result<std::unique_ptr<pw::InterstitialAd>>)> done) override;
    void dispatchEvents() override {
        std::deque<std::function<void()>> due;
        due.swap(m_events);
        for (auto& e : due) e();
    }

    void post(std::function<void()> e) { m_events.push_back(std::move(e)); }
    /// Delivers callbacks until none are left (each round may queue the next step).
    void deliverAll() {
        for (int i = 0; i < 20 && !m_events.empty(); ++i) dispatchEvents();
    }
    /// The player dismisses the shown interstitial.
    void closeShown();

private:
    std::deque<std::function<void()>> m_events;
};

// ---- definitions (header only: the test folder compiles *_test.cpp files alone)

namespace fake {

class FakeBanner final : public pw::BannerView {
public:
    explicit FakeBanner(FakeAdvertLog& log) : m_log(log) {}
    void load(const pw::AdRequest&) override { ++m_log.bannerLoads; }
    void show() override { ++m_log.bannerShows; m_log.bannerShown = true; }
    void hide() override { ++m_log.bannerHides; m_log.bannerShown = false; }

private:
    FakeAdvertLog& m_log;
};

class FakeInterstitial final : public pw::InterstitialAd {
public:
    FakeInterstitial(FakeAdverts& owner) : m_owner(owner) {}
    bool canShowAd() const override { return m_owner.interstitialReady && !m_used; }
    void show() override {
        m_used = true;
        ++m_owner.log.interstitialShows;
        m_owner.shown = this;
        m_owner.post([this] { if (onAdFullScreenContentOpened) onAdFullScreenContentOpened(); });
    }
    void destroy() override { ++m_owner.log.interstitialsDestroyed; }
    ~FakeInterstitial() override {
        if (m_owner.shown == this) m_owner.shown = nullptr;
    }

private:
    FakeAdverts& m_owner;
    bool m_used = false;
};

} // namespace fake

inline std::unique_ptr<pw::BannerView> FakeAdverts::createBanner(const std::string&, pw::AdSize, pw::AdPosition) {
    ++log.bannersCreated;
    return std::make_unique<fake::FakeBanner>(log);
}

inline void FakeAdverts::loadInterstitial(const std::string&, const pw::AdRequest&,
                                   std::function<void(pw::Result<std::unique_ptr<pw::InterstitialAd>>)> done) {
    ++log.interstitialLoads;
    bool fails = interstitialLoadFails;
    post([this, done, fails] {
        if (fails) done(pw::fail("no fill"));
        else done(std::unique_ptr<pw::InterstitialAd>(std::make_unique<fake::FakeInterstitial>(*this)));
    });
}

inline void FakeAdverts::closeShown() {
    if (pw::InterstitialAd* ad = shown) {
        shown = nullptr;
        // The SDK raises the closed event as the dismissal's own callback.
        if (ad->onAdFullScreenContentClosed) ad->onAdFullScreenContentClosed();
    }
}

} // namespace pwtest
