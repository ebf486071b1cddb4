// SPDX-License-Identifier: MIT
#pragma once
// The more-games window (template "Prefab/MoreApps", placed by the editor screens): the maker's
// five other games with a "Play Now" button each. Titles and labels take the current language
// each time it is shown; the list does not coast until the opening animation has ended.

#include "core/popup_window.h"

class MoreAppsController final : public PopupWindow {
public:
    pw::NodeRef SR_Contents;
    pw::NodeRef Txt_Title1;
    pw::NodeRef Txt_Title2;
    pw::NodeRef Txt_Title3;
    pw::NodeRef Txt_Title4;
    pw::NodeRef Txt_Title5;
    pw::NodeRef Txt_Button1;
    pw::NodeRef Txt_Button2;
    pw::NodeRef Txt_Button3;
    pw::NodeRef Txt_Button4;
    pw::NodeRef Txt_Button5;
    pw::NodeRef Txt_Header;   // optional window title

    /// Game buttons 1..5: that game's page in the store of this build (none for flavour 1).
    void OnClickAd(int iAd);
    /// End of the opening animation: the list may coast again.
    void CallbackOpenWindow();

    static void Bind(pw::Binder<MoreAppsController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowShown() override;
};
