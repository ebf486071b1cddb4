// SPDX-License-Identifier: MIT
#include "help/s_tutorial_controller.h"

#include <string>

#include "core/market.h"
#include "core/singleton.h"

const char* STutorialController::StorageText(int iMarket, int iAndroidSDK, bool bDesktop) {
    // The desktop and the browser keep pictures and GIFs in folders below the pictures folder
    // whatever the store flavour (an album exists only on a phone's gallery): say so.
    if (bDesktop) return "STutorial8Text2Folders";
    if (MarketOf(iMarket) == Market::AppStore) return "STutorial8Text2Album";
    if (iAndroidSDK > 28) return "STutorial8Text2Pictures";
    return "STutorial8Text2Folders";
}

TutorialPage STutorialController::Page(int n) const {
    using S = TutorialPage::Second;
    static constexpr S kSecond[kPageCount] = {S::Unchanged, S::Shown, S::Hidden, S::Shown,
                                              S::Shown,     S::Hidden, S::Shown, S::Hidden};
    if (n < 1 || n > kPageCount) n = 1;
    std::string id = "STutorial" + std::to_string(n);
    std::string text2 = id + "Text2";
    if (n == 6) text2.clear();   // the mirror page has one text
    if (n == 8) {
        const Singleton* s = Singleton::instance;
        // This game runs on the desktop and in the browser, where the capture stores into folders.
        text2 = StorageText(s ? s->GetMarket() : 0, s ? s->GetAndroidSDK() : 0, true);
    }
    return TutorialPage{
        .sCapture = "Tutorial/S" + std::to_string(n),
        .sLabel = std::to_string(n) + " / " + std::to_string(kPageCount),
        .second = kSecond[n - 1],
        .sTitle = id + "Title",
        .sText1 = id + "Text1",
        .sText2 = text2,
    };
}
