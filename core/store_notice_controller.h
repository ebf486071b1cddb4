#pragma once
// The main menu's notice about the saved data, shown once in a run when the store had to be
// rebuilt from a damaged file, or when nothing can be stored at all.

#include "core/popup_window.h"
#include "platform/prefs/pref_store.h"

class StoreNoticeController final : public PopupWindow {
public:
    pw::NodeRef Txt_Info;

    /// The message key for how the store was opened, or null when there is nothing to tell.
    static const char* MessageFor(pw::StoreStart start);
    /// Shows `sMessage` in the current language.
    void Show(const char* sMessage);

    static void Bind(pw::Binder<StoreNoticeController>& b);

protected:
    bool* WindowFlag() override;
};
