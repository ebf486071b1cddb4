#pragma once
// The more-games window (template "Prefab/MoreApps", placed by the editor screens): the maker's
// five other games with a "Play Now" button each. Titles and labels take the current language
// each time it is shown; the list does not coast until the opening animation has ended.

#include "core/popup_window.h"

class MoreAppsController final : public PopupWindow {
public:
    pw::Node* SR_Contents = nullptr;
    pw::Node* Txt_Title1 = nullptr;
    pw::Node* Txt_Title2 = nullptr;
    pw::Node* Txt_Title3 = nullptr;
    pw::Node* Txt_Title4 = nullptr;
    pw::Node* Txt_Title5 = nullptr;
    pw::Node* Txt_Button1 = nullptr;
    pw::Node* Txt_Button2 = nullptr;
    pw::Node* Txt_Button3 = nullptr;
    pw::Node* Txt_Button4 = nullptr;
    pw::Node* Txt_Button5 = nullptr;
    pw::Node* Txt_Header = nullptr;   // optional window title

    /// Game buttons 1..5: that game's page in the store of this build (none for flavour 1).
    void OnClickAd(int iAd);
    /// End of the opening animation: the list may coast again.
    void CallbackOpenWindow();

    static void Bind(pw::Binder<MoreAppsController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowShown() override;
};
