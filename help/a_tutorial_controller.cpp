// SPDX-License-Identifier: MIT
#include "help/a_tutorial_controller.h"

#include <string>

TutorialPage ATutorialController::Page(int n) const {
    using S = TutorialPage::Second;
    // Pages 3 and 5 have no second text; page 6 is reached from page 5, so its panel stays hidden.
    static constexpr S kSecond[kPageCount] = {S::Shown, S::Hidden, S::Hidden, S::Shown, S::Hidden, S::Unchanged};
    static constexpr bool kHasText2[kPageCount] = {true, true, false, true, false, true};
    if (n < 1 || n > kPageCount) n = 1;
    std::string id = "ATutorial" + std::to_string(n);
    return TutorialPage{
        .sCapture = "Tutorial/A" + std::to_string(n),
        .sLabel = std::to_string(n) + " / " + std::to_string(kPageCount),
        .second = kSecond[n - 1],
        .sTitle = id + "Title",
        .sText1 = id + "Text1",
        .sText2 = kHasText2[n - 1] ? id + "Text2" : std::string(),
    };
}
