// SPDX-License-Identifier: MIT
#include "core/build_settings.h"

#include "core/market.h"

namespace BuildSettings {
namespace {
// Placeholder pages on the maker's site; a release build puts the real store pages here.
constexpr const char* kSite = "https://pomwick.example.com";

// The site has no slash at its end, so the path must begin with one.
std::string Page(const std::string& path) { return std::string(kSite) + path; }
} // namespace

// Both pairs are built at the first call and live until the program ends, so a caller may keep the
// reference. A number outside 0..2 gets the common pair.
const AdUnits& AdUnitsFor(int market) {
    static const AdUnits kApple{"house-banner-apple", "house-interstitial-apple"};
    static const AdUnits kOthers{"house-banner", "house-interstitial"};
    return MarketOf(market) == Market::AppStore ? kApple : kOthers;
}

std::string StorePage(int market) {
    if (MarketOf(market) == Market::GooglePlay) return Page("/store/play/pomwick");
    if (MarketOf(market) == Market::AppStore) return Page("/store/apple/pomwick");
    return {};
}

// Google Play is the fallback for unknown numbers too, so the result is never empty and callers
// need no check, unlike with StorePage and OtherGamePage.
std::string DeveloperPage(int market) {
    if (MarketOf(market) == Market::OneStore) return Page("/store/one/search?q=maker");
    if (MarketOf(market) == Market::AppStore) return Page("/store/apple/developer");
    return Page("/store/play/developer");
}

std::string PrivacyPolicy() { return Page("/privacy"); }

std::string OtherGamePage(int n, int market) {
    if (n < 1 || n > kOtherGameCount) return {};
    if (MarketOf(market) == Market::GooglePlay) return Page("/store/play/game" + std::to_string(n));
    if (MarketOf(market) == Market::AppStore) return Page("/store/apple/game" + std::to_string(n));
    return {};
}

std::string OtherGamePicture(int n, int iLanguage) {
    std::string path = "UI/Promo_" + std::to_string(n);
    if (iLanguage >= 1 && iLanguage <= 11) path += "_" + std::to_string(iLanguage);
    return path;
}

std::string ShareLinkPlay() { return Page("/p"); }

std::string ShareLinkAppStore(const std::string& country) {
    return country.empty() ? Page("/store/apple/pomwick") : Page("/store/apple/" + country + "/pomwick");
}

std::vector<std::string> AllAddresses() {
    std::vector<std::string> all{PrivacyPolicy()};
    // Covers all three flavours and not just the build's, since a run may follow another one
    // through CoreOptions. Flavours 0 and 2 give seven addresses (store page, maker's page, five
    // games) and flavour 1 only the maker's page, so with the privacy page the list holds 16. A
    // new page the game opens has to be added here too.
    for (int market = 0; market <= 2; ++market) {
        if (auto s = StorePage(market); !s.empty()) all.push_back(s);
        all.push_back(DeveloperPage(market));
        for (int n = 1; n <= kOtherGameCount; ++n)
            if (auto g = OtherGamePage(n, market); !g.empty()) all.push_back(g);
    }
    return all;
}

} // namespace BuildSettings
