// SPDX-License-Identifier: MIT
#pragma once
// The main menu's question before the game ends, asked when the Escape key of a desktop keyboard
// is pressed there: a child reaching for the key by chance should not lose the game from under
// her. A phone's Back key still ends the game at once, and so does the menu's own Exit button.

#include "core/popup_window.h"

class QuitQuestionController final : public PopupWindow {
public:
    pw::NodeRef Txt_Info;

    /// Shows the question in the current language.
    void Show();
    /// Accept: the click, then the game ends.
    void OnClickQuit();

    static void Bind(pw::Binder<QuitQuestionController>& b);

protected:
    bool* WindowFlag() override;
};
