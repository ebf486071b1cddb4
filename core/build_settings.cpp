#include "core/build_settings.h"

namespace BuildSettings {

const Addresses& GetAddresses() {
    // Placeholder pages of the maker's site per store flavour; a release build sets real ones.
    static const Addresses kByMarket[3] = {
        {"https://pomwick.example.com/store/play", "https://pomwick.example.com/games/play",
         "https://pomwick.example.com/privacy",
         {"https://pomwick.example.com/games/1", "https://pomwick.example.com/games/2", "https://pomwick.example.com/games/3",
          "https://pomwick.example.com/games/4", "https://pomwick.example.com/games/5"}},
        {"https://pomwick.example.com/store/one", "https://pomwick.example.com/games/one",
         "https://pomwick.example.com/privacy",
         {"https://pomwick.example.com/games/1", "https://pomwick.example.com/games/2", "https://pomwick.example.com/games/3",
          "https://pomwick.example.com/games/4", "https://pomwick.example.com/games/5"}},
        {"https://pomwick.example.com/store/apple", "https://pomwick.example.com/games/apple",
         "https://pomwick.example.com/privacy",
         {"https://pomwick.example.com/games/1", "https://pomwick.example.com/games/2", "https://pomwick.example.com/games/3",
          "https://pomwick.example.com/games/4", "https://pomwick.example.com/games/5"}},
    };
    return kByMarket[iMarket >= 0 && iMarket <= 2 ? iMarket : 0];
}

std::vector<std::string> AllAddresses() {
    const Addresses& a = GetAddresses();
    std::vector<std::string> all{a.sStorePage, a.sDeveloperPage, a.sPrivacyPolicy};
    all.insert(all.end(), a.sPromotedGames.begin(), a.sPromotedGames.end());
    return all;
}

} // namespace BuildSettings
