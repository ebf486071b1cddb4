// SPDX-License-Identifier: MIT
// The advert half of the global state: the start of the advertising SDK after consent, the
// banner, the interstitial cycle and the counter that makes a full-screen advert due.
#include <charconv>

#include "core/build_settings.h"
#include "core/core_options.h"
#include "core/singleton.h"
#include "platform/base/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/screen/game_context.h"
#include "platform/screen/screen_manager.h"
#include "platform/services/house_adverts.h"


namespace {
int ToInt(const std::string& s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}
} // namespace

std::unique_ptr<pw::AdvertService> Singleton::MakeHouseAdverts() {
    pw::HouseAdvertsOptions o;
    o.resources = &resources();
    o.overlay = &screens().persistentRoot();
    for (int n = 1; n <= BuildSettings::kOtherGameCount; ++n)
        o.adverts.push_back({BuildSettings::OtherGamePicture(n), BuildSettings::OtherGamePage(n, GetMarket()), pw::ContentRating::G});
    o.openAddress = [this](const std::string& address) { device().openAddress(address); };
    return std::make_unique<pw::HouseAdverts>(std::move(o));
}

pw::Routine Singleton::DispatchAdEvents() {
    // The SDK's callbacks run here, after the frame is drawn and before the next one.
    for (;;) {
        co_await pw::EndOfFrame{};
        m_retiredAds.clear();
        if (m_ads) m_ads->dispatchEvents();
    }
}

void Singleton::AdInit() {
    const BuildSettings::AdUnits& units = BuildSettings::AdUnitsFor(GetMarket());
    adUnitIdBanner = units.sBanner;
    adUnitIdInterstitial = units.sInterstitial;

    // Recomputed at every start: a child entered as 10 is 13 three calendar years later.
    int iAge = ToInt(sAge) + device().now().year - ToInt(sAgeCheckYear);
    bool bChild = iAge <= 12;
    pw::RequestConfiguration config;
    config.maxAdContentRating = pw::ContentRating::PG;
    config.tagForChildDirectedTreatment = bChild ? pw::ChildDirected::True : pw::ChildDirected::Unspecified;

    if (!m_ads) {
        const auto& factory = pw::gameOptions<CoreOptions>(services()).AdvertFactory;
        m_ads = factory ? factory(*this) : MakeHouseAdverts();
    }
    if (!m_ads) return;
    m_ads->setRaiseEventsOnMainThread(true);
    m_ads->setRequestConfiguration(config);
    pw::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = bChild;
    m_ads->consent().update(params, [this](pw::Status s) { OnConsentInfoUpdated(std::move(s)); });
}

void Singleton::OnConsentInfoUpdated(pw::Status status) {
    if (!status) {
        // No adverts at all in this run; there is no retry.
        pw::logError("advert consent: information update failed: " + status.error());
        return;
    }
    m_ads->consent().loadAndShowFormIfRequired([this](pw::Status s) { OnConsentFormDismissed(std::move(s)); });
}

void Singleton::OnConsentFormDismissed(pw::Status status) {
    if (!status) {
        pw::logError("advert consent: consent form failed: " + status.error());
        return;
    }
    if (m_ads->consent().canRequestAds()) m_ads->initialize([this] { OnAdsInitialized(); });
}

void Singleton::OnAdsInitialized() {
    bAdSdkReady = true;
    pw::AdSize size = m_ads->portraitAnchoredAdaptiveBannerSize(device().screenWidth());
    bannerView = m_ads->createBanner(adUnitIdBanner, size, pw::AdPosition::Top);
    requestBanner = pw::AdRequest{++iAdRequestSerial};
    if (bannerView) {
        bannerView->load(*requestBanner);
        // Screens show it when they want it.
        bannerView->hide();
    }
    RefreshInterAd();
}

void Singleton::ShowBannerAD() {
    if (bannerView) bannerView->show();
}

void Singleton::HideBannerAD() {
    if (bannerView) bannerView->hide();
}

void Singleton::RefreshInterAd() {
    if (!bAdSdkReady) return;
    if (interstitial) {
        bAdCovering = false;
        interstitial->destroy();
        // This may run inside the advert's own closed event: free it between frames.
        m_retiredAds.push_back(std::move(interstitial));
    }
    requestInterstitial = pw::AdRequest{++iAdRequestSerial};
    int serial = requestInterstitial->serial;
    m_ads->loadInterstitial(adUnitIdInterstitial, *requestInterstitial,
                            [this, serial](pw::Result<std::unique_ptr<pw::InterstitialAd>> ad) {
        // A failed load holds nothing; an answer to an older request is dropped.
        if (!ad || !*ad || !requestInterstitial || requestInterstitial->serial != serial) return;
        interstitial = std::move(*ad);
        interstitial->onAdFullScreenContentOpened = [this] { PauseMusic(); };
        interstitial->onAdFullScreenContentClosed = [this] {
            bAdCovering = false;
            PlayMusic();
            RefreshInterAd();
            if (screens().activeName() != "02.Main") StartCountAdFullTime();
        };
    });
}

void Singleton::ShowInterstitialAD() {
    if (interstitial && interstitial->canShowAd()) {
        interstitial->show();
        bAdCovering = true;
    } else {
        RefreshInterAd();
    }
    iShowAdFull = -1;
    iAdFullCurrent = 0;
}

void Singleton::AdvertBackKey() {
    // The advert covers the screen as a system window would: Back closes it and goes no further,
    // neither quitting the main menu nor closing what lies below in an editor. This runs before
    // every screen's controllers see the frame (the global state lives on the persistent root).
    if (!bAdCovering || !input().backPressed()) return;
    input().consumeBack();
    if (!interstitial || !interstitial->closeByBack()) bAdCovering = false;
}

void Singleton::StartCountAdFullTime() {
    // One counter at a time; the counted seconds carry over.
    if (m_countRoutine) stopRoutine(m_countRoutine);
    m_countRoutine = startRoutine(CountAdFullTime());
}

void Singleton::StopCountAdFullTime() {
    if (m_countRoutine) stopRoutine(m_countRoutine);
    m_countRoutine = 0;
}

pw::Routine Singleton::CountAdFullTime() {
    iShowAdFull = 0;
    while (iAdFullCurrent < iAdFullTime) {
        co_await pw::WaitSeconds{1};
        ++iAdFullCurrent;
    }
    iShowAdFull = 1;
}
