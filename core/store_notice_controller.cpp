// SPDX-License-Identifier: MIT
#include "core/store_notice_controller.h"

#include "core/message_table.h"
#include "core/singleton.h"
#include "platform/screen/binder_impl.h"

#include <string_view>

const char* StoreNoticeController::MessageFor(pw::StoreStart start, bool recoveredWhole) {
    switch (start) {
    case pw::StoreStart::Opened: return nullptr;
    // A rebuild that lost nothing must not tell her that some of her work is gone.
    case pw::StoreStart::Recovered: return recoveredWhole ? "InfoStoreMended" : "InfoStoreRecovered";
    case pw::StoreStart::ReadOnly: return "InfoStoreReadOnly";
    case pw::StoreStart::Unavailable: return "InfoStoreUnavailable";
    }
    return nullptr;
}

bool* StoreNoticeController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void StoreNoticeController::Show(const char* sMessage) {
    S_Singleton = Singleton::instance;
    bTellsRebuild = prefs().howOpened() == pw::StoreStart::Recovered;
    PopupWindow::Open(*this, *node(), SC_Sounds, WindowFlag(), false);
    Txt_Info->label()->setText(MessageTable::Text(resources(), sMessage, S_Singleton->GetLanguage()));
}

void StoreNoticeController::CallbackShowOff() {
    // She has seen what the rebuild could not read: no later start tells it again.
    if (bTellsRebuild) prefs().forgetStartNotice();
    bTellsRebuild = false;
    PopupWindow::CallbackShowOff();
}

void StoreNoticeController::Bind(pw::Binder<StoreNoticeController>& b) {
    BindWindow(b);
    BIND_NODE(b, Txt_Info);
}
