// SPDX-License-Identifier: MIT
#pragma once
// The desktop advert provider: the maker's own promotion pictures as banner and full-screen
// adverts. No network and nothing tracked; consent completes at once with no form required.
// Adverts above the configured content rating are never served, and while requests are
// child-directed a tap on an advert opens nothing (no way out of the game without a grown-up).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/services/adverts.h"

namespace pw {

class Node;
class Resources;

struct HouseAdvert {
    std::string picture;    // resource path of the promotion picture ("UI/Promo_1")
    std::string address;    // page a tap opens; empty: none
    ContentRating rating = ContentRating::G;
};

struct HouseAdvertsOptions {
    Resources* resources = nullptr;
    /// Where the advert nodes go: a node that survives screen changes and draws last.
    Node* overlay = nullptr;
    std::vector<HouseAdvert> adverts;
    std::function<void(const std::string&)> openAddress;
    Vec2 screenUnits{720, 1280};   // the reference screen in layout units
};

class HouseAdverts final : public AdvertService {
public:
    explicit HouseAdverts(HouseAdvertsOptions options);
    ~HouseAdverts() override;

    void setRaiseEventsOnMainThread(bool on) override { m_mainThreadEvents = on; }
    void setRequestConfiguration(const RequestConfiguration& config) override { m_config = config; }
    ConsentInformation& consent() override;
    void initialize(std::function<void()> done) override;
    AdSize portraitAnchoredAdaptiveBannerSize(int widthPx) override;
    std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          std::function<void(Result<std::unique_ptr<InterstitialAd>>)> done) override;
    void dispatchEvents() override;

    // For checks: what the game asked for.
    const RequestConfiguration& requestConfiguration() const { return m_config; }
    bool raisesEventsOnMainThread() const { return m_mainThreadEvents; }
    bool initialized() const { return m_initialized; }
    int interstitialLoads() const { return m_interstitialLoads; }

    /// Queues a callback for the next dispatchEvents(); the adverts use it for their events.
    void post(std::function<void()> event);
    /// The next advert allowed by the request configuration, in turn; null when none is.
    const HouseAdvert* nextAdvert();
    /// A tap on an advert: opens its page unless requests are child-directed.
    void tapped(const HouseAdvert& advert);
    Resources& resources() { return *m_options.resources; }
    Node* overlay() const;
    Vec2 screenUnits() const { return m_options.screenUnits; }

private:
    class Consent;
    HouseAdvertsOptions m_options;
    NodeRef m_overlay;
    RequestConfiguration m_config;
    std::unique_ptr<Consent> m_consent;
    std::deque<std::function<void()>> m_events;
    std::size_t m_next = 0;
    int m_interstitialLoads = 0;
    bool m_mainThreadEvents = false;
    bool m_initialized = false;
};

} // namespace pw
