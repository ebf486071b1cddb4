// SPDX-License-Identifier: MIT
#pragma once
// The advertising SDK as the game sees it: consent (information update, form), request
// configuration, initialisation, one banner and full-screen (interstitial) adverts.
// Every callback is delivered on the main thread from dispatchEvents(), which the owner calls
// between frames; nothing ever calls back from inside the request that caused it.

#include <functional>
#include <memory>
#include <string>

#include "platform/base/result.h"

namespace pw {

enum class ContentRating { G, PG, T, MA };
enum class ChildDirected { Unspecified, True, False };

/// Applies to every advert requested afterwards.
struct RequestConfiguration {
    ContentRating maxAdContentRating = ContentRating::G;
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
};

/// Parameters of a consent information update.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

/// One advert request; the house provider needs no targeting, so it carries only a serial.
struct AdRequest {
    int serial = 0;
};

/// Banner size in screen pixels.
struct AdSize {
    int width = 0, height = 0;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom };

/// The consent component: update the consent state, show the form when the rules require one.
class ConsentInformation {
public:
    virtual ~ConsentInformation() = default;
    /// Completion gets an error, or success.
    virtual void update(const ConsentRequestParameters& params, std::function<void(Status)> done) = 0;
    /// Loads and shows the consent form only if one is required; dismissal gets an error or success.
    virtual void loadAndShowFormIfRequired(std::function<void(Status)> dismissed) = 0;
    /// Whether adverts may be requested, after the consent steps.
    virtual bool canRequestAds() const = 0;
};

/// A banner keeps its place; it is shown or hidden on demand. Destroyed with its object.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
};

/// A loaded full-screen advert. The events fire when it covers the screen and when it is dismissed.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    /// Takes it off the screen (without a closed event) and frees what it holds.
    virtual void destroy() = 0;
    /// The Back key went down while the advert covers the screen: it closes as the system's Back
    /// closes a full-screen advert (the closed event follows). False when it was not shown.
    virtual bool closeByBack() { return false; }
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
};

class AdvertService {
public:
    virtual ~AdvertService() = default;

    /// Asks for every callback on the main thread (the only thread this game has).
    virtual void setRaiseEventsOnMainThread(bool on) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual ConsentInformation& consent() = 0;
    /// Starts the SDK; done() runs once it is ready.
    virtual void initialize(std::function<void()> done) = 0;

    /// The anchored adaptive banner size for portrait orientation at this width (pixels).
    virtual AdSize portraitAnchoredAdaptiveBannerSize(int widthPx) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    /// Loads a full-screen advert; done() gets it or the reason there is none.
    virtual void loadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  std::function<void(Result<std::unique_ptr<InterstitialAd>>)> done) = 0;

    /// Runs the callbacks that became due; called on the main thread between frames.
    virtual void dispatchEvents() = 0;
};

} // namespace pw
