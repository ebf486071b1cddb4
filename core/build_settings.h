#pragma once
// What a build fixes: the store flavour and the debug controls, and the addresses the game opens.
// The values are build options (CMake POMWICK_MARKET, POMWICK_DEBUG_TOOLS); nothing changes them.

#include <string>
#include <vector>

namespace BuildSettings {

/// 0 Google Play, 1 ONE store, 2 Apple App Store.
constexpr int iMarket = POMWICK_MARKET;
constexpr bool bDebug = POMWICK_DEBUG_TOOLS != 0;

/// Web addresses of this build: store pages, the privacy page, the other games. They are the
/// only addresses the game may open.
struct Addresses {
    std::string sStorePage;        // this game's store page (review)
    std::string sDeveloperPage;    // the maker's page listing its games
    std::string sPrivacyPolicy;
    std::vector<std::string> sPromotedGames;   // the five promotion banners / more-games entries
};
const Addresses& GetAddresses();
std::vector<std::string> AllAddresses();

} // namespace BuildSettings
