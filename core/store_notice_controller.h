// SPDX-License-Identifier: MIT
#pragma once
// The main menu's notice about the saved data, shown once in a run when the store had to be
// rebuilt from a damaged file (and at every start until the player has closed it once), when
// the saved data can only be read, or when nothing can be stored at all.

#include "core/popup_window.h"
#include "platform/prefs/pref_store.h"

class StoreNoticeController final : public PopupWindow {
public:
    pw::NodeRef Txt_Info;

    /// The message key for how the store was opened, or null when there is nothing to tell.
    static const char* MessageFor(pw::StoreStart start, bool recoveredWhole);
    /// Shows `sMessage` in the current language.
    void Show(const char* sMessage);
    /// Closing the notice of a rebuild marks it seen, so no later start shows it again.
    void CallbackShowOff() override;

    static void Bind(pw::Binder<StoreNoticeController>& b);

protected:
    bool* WindowFlag() override;

private:
    bool bTellsRebuild = false;
};
