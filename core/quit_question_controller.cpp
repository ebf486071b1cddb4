// SPDX-License-Identifier: MIT
#include "core/quit_question_controller.h"

#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/device/device.h"
#include "platform/screen/binder_impl.h"

// Asks before the game ends, using the popup base for opening and closing. Its flag is shared with
// other message windows, so while it is set Singleton holds back its own notices.
bool* QuitQuestionController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void QuitQuestionController::Show() {
    // WindowFlag reads through this pointer, so it must be set before Open is called.
    S_Singleton = Singleton::instance;
    PopupWindow::Open(*this, *node(), SC_Sounds, WindowFlag(), false);
    Txt_Info->label()->setText(MessageTable::Text(resources(), "InfoQuitGame", S_Singleton->GetLanguage()));
}

void QuitQuestionController::OnClickQuit() {
    // An answer that arrives after the close has begun must not end the game.
    if (IsClosing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    device().quit();
}

void QuitQuestionController::Bind(pw::Binder<QuitQuestionController>& b) {
    BindWindow(b);
    BIND_NODE(b, Txt_Info);
    BIND_HANDLER(b, OnClickQuit);
}
