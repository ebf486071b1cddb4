// SPDX-License-Identifier: MIT
#pragma once
// What a build fixes: the store flavour, the debug controls, the advert units and every address
// the game opens or shares. The flavour and debug switch are build options (CMake POMWICK_MARKET,
// POMWICK_DEBUG_TOOLS); the identifiers and addresses below are this build's settings.

#include <string>
#include <vector>

namespace BuildSettings {

/// 0 Google Play, 1 ONE store, 2 Apple App Store. Fixed by the build; a run may play through
/// another flavour's rules through its engine's CoreOptions (core/core_options.h).
constexpr int kMarket = POMWICK_MARKET;
constexpr bool bDebug = POMWICK_DEBUG_TOOLS != 0;

/// Number of the maker's other games (promotion banners, more-games entries).
constexpr int kOtherGameCount = 5;

/// The banner and interstitial advert units: one pair for store flavour 2, one for the others.
struct AdUnits {
    std::string sBanner;
    std::string sInterstitial;
};
const AdUnits& AdUnitsFor(int iMarket);

/// This game's store page for the review; empty for flavour 1, which has none.
std::string StorePage(int iMarket);
/// The maker's page listing its games in the store of the flavour.
std::string DeveloperPage(int iMarket);
std::string PrivacyPolicy();
/// Other game n (1..5): its Google Play page for flavour 0, its App Store page for flavour 2;
/// empty for flavour 1 and for n outside 1..5.
std::string OtherGamePage(int n, int iMarket);
/// Promotion picture of other game n (1..5), also what the house adverts show.
std::string OtherGamePicture(int n);

/// Share links: the short Google Play link, and the App Store page in the storefront of a
/// country code ("jp"; empty: the page without a country).
std::string ShareLinkPlay();
std::string ShareLinkAppStore(const std::string& sCountry);

/// Every address the game may open, for the device's allow list.
std::vector<std::string> AllAddresses();

} // namespace BuildSettings
