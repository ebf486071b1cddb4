// SPDX-License-Identifier: MIT
#include "core/more_apps_controller.h"

#include "core/build_settings.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/device/device.h"
#include "platform/screen/binder_impl.h"

// Fills a popup with translated game titles and opens a game's store page on request. The base
// class calls OnWindowShown at each showing, which sets the texts and stops the list from coasting
// until CallbackOpenWindow runs. The flag returned here lies in the global state, where it tells
// other code that the window is open.
bool* MoreAppsController::WindowFlag() { return &S_Singleton->bShowMoreAppsPopup; }

void MoreAppsController::OnWindowShown() {
    int lang = S_Singleton->GetLanguage();
    const MessageTable& table = MessageTable::Shared(resources());
    const pw::NodeRef titles[] = {Txt_Title1, Txt_Title2, Txt_Title3, Txt_Title4, Txt_Title5};
    const pw::NodeRef buttons[] = {Txt_Button1, Txt_Button2, Txt_Button3, Txt_Button4, Txt_Button5};
    // The count must not exceed five, the length of both arrays. Message ids start at 1, so i = 0
    // reads "OtherGame1".
    for (int i = 0; i < BuildSettings::kOtherGameCount; ++i) {
        titles[i]->label()->setText(table.Get("OtherGame" + std::to_string(i + 1), lang));
        buttons[i]->label()->setText(table.Get("PlayNow", lang));
    }
    // The header is bound as optional, so it is tested here; the titles and buttons above must
    // exist.
    if (Txt_Header && Txt_Header->label()) Txt_Header->label()->setText(table.Get("MenuMoreGames", lang));
    SR_Contents->scrollView()->inertia = false;
}

void MoreAppsController::CallbackOpenWindow() { SR_Contents->scrollView()->inertia = true; }

void MoreAppsController::OnClickAd(int iAd) {
    SC_Sounds->PlayClick();
    // An empty page means there is nothing to open, though the click has already sounded.
    std::string page = BuildSettings::OtherGamePage(iAd, S_Singleton->GetMarket());
    if (!page.empty()) device().openAddress(page);
}

void MoreAppsController::Bind(pw::Binder<MoreAppsController>& b) {
    BindWindow(b);
    BIND_NODE(b, SR_Contents);
    BIND_NODE(b, Txt_Title1);
    BIND_NODE(b, Txt_Title2);
    BIND_NODE(b, Txt_Title3);
    BIND_NODE(b, Txt_Title4);
    BIND_NODE(b, Txt_Title5);
    BIND_NODE(b, Txt_Button1);
    BIND_NODE(b, Txt_Button2);
    BIND_NODE(b, Txt_Button3);
    BIND_NODE(b, Txt_Button4);
    BIND_NODE(b, Txt_Button5);
    BIND_OPTIONAL_NODE(b, Txt_Header);
    BIND_HANDLER(b, OnClickAd);
    BIND_HANDLER(b, CallbackOpenWindow);
}
