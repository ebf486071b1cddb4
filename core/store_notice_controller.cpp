/*
 * Turns the way the store was opened into a message key and shows that message in a popup window.
 */
#include "core/store_notice_controller.h"

#include "core/message_table.h"
#include "core/singleton.h"
#include "platform/screen/binder_impl.h"

const char* StoreNoticeController::MessageFor(pw::StoreStart start) {
    switch (start) {
    case pw::StoreStart::Opened: return nullptr;
    case pw::StoreStart::Recovered: return "InfoStoreRecovered";
    case pw::StoreStart::Unavailable: return "InfoStoreUnavailable";
    }
    return nullptr;
}

bool* StoreNoticeController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void StoreNoticeController::Show(const char* sMessage) {
    // Set before Open(), because the WindowFlag() argument already dereferences S_Singleton.
    S_Singleton = Singleton::instance;
    PopupWindow::Open(*this, *node(), SC_Sounds, WindowFlag(), false);
    Txt_Info->label()->setText(MessageTable::Text(resources(), sMessage, S_Singleton->GetLanguage()));
}

void StoreNoticeController::Bind(pw::Binder<StoreNoticeController>& b) {
    BindWindow(b);
    BIND_NODE(b, Txt_Info);
}
