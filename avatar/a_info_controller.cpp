// SPDX-License-Identifier: MIT
#include "avatar/a_info_controller.h"

#include "avatar/avatar_controller.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/base/log.h"
#include "platform/screen/binder_impl.h"

#include <utility>

bool* AInfoController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void AInfoController::start() { HideButtons(); }

void AInfoController::HideButtons() {
    for (const pw::NodeRef& n : {GO_ButtonOkay, GO_ButtonAccept, GO_ButtonCancel, GO_ButtonDeleteAvatar}) n->setActive(false);
}

void AInfoController::Show(const char* sMessage, Buttons buttons) {
    // The editor may call before this window was ever shown (and awoken).
    S_Singleton = Singleton::instance;
    // A message while the last one closes: that close ends first, with what it was to run.
    FinishClosing();
    m_onAccept = {};
    S_Singleton->bShowInfoPopup = true;
    node()->setActive(true);
    GO_ButtonOkay->setActive(buttons == Buttons::Okay);
    GO_ButtonAccept->setActive(buttons == Buttons::AcceptCancel);
    GO_ButtonCancel->setActive(buttons == Buttons::AcceptCancel);
    GO_ButtonDeleteAvatar->setActive(buttons == Buttons::SaveDelete);
    Txt_Info->label()->setText(MessageTable::Text(resources(), sMessage, S_Singleton->GetLanguage()));
}

void AInfoController::FailDelete() {
    SC_Sounds->PlayWarning();
    Show("AInfoFailDelete", Buttons::Okay);
}

void AInfoController::FailLayer() {
    SC_Sounds->PlayWarning();
    Show("AInfoFailLayer", Buttons::Okay);
}

void AInfoController::Warning(int iKind) {
    SC_Sounds->PlayClick();
    const bool exit = iKind == 1;
    Show(exit ? "InfoWarningExit" : "InfoWarningReset", Buttons::AcceptCancel);
    m_onAccept = [this, exit] { exit ? AC_Controller->Exit() : AC_Controller->Init(); };
}

void AInfoController::GoScene() { Show("AInfoGoScene", Buttons::SaveDelete); }

void AInfoController::OnClickWarning() {
    m_pending = std::exchange(m_onAccept, {});
    SC_Sounds->PlayClick();
    CloseWindow();
}

void AInfoController::OnClickClose() {
    SC_Sounds->PlayClick();
    m_onAccept = {};
    CloseWindow();
}

void AInfoController::OnClickSaveAvatar(int iSave) {
    SC_Sounds->PlayClick();
    bool saved = iSave == 1;
    if (saved) {
        if (auto s = AC_Controller->SaveData(); !s) {
            // Never "Avatar Saved." for a save that failed: the player stays with her avatar as
            // it is and can try again; the slot keeps what it held.
            pw::logError("avatar editor: " + s.error());
            SC_Sounds->PlayWarning();
            GO_ButtonOkay->setActive(true);
            GO_ButtonDeleteAvatar->setActive(false);
            Txt_Info->label()->setText(
                MessageTable::Text(resources(), "AInfoAvatarSaveFailed", S_Singleton->GetLanguage()));
            // Returning before bGoScene is set keeps the player in the editor once this message is
            // closed.
            return;
        }
    }
    GO_ButtonOkay->setActive(true);
    GO_ButtonDeleteAvatar->setActive(false);
    bGoScene = true;
    Txt_Info->label()->setText(
        MessageTable::Text(resources(), saved ? "AInfoAvatarSaved" : "AInfoAvatarDeleted", S_Singleton->GetLanguage()));
}

void AInfoController::CallbackShowOff() {
    // Unlike the other windows, the game time scale stays as it is.
    S_Singleton->bShowInfoPopup = false;
    HideAndShowBanner();
}

void AInfoController::OnWindowShown() {
    // A window shown while the screen is still being built leaves the banner alone.
    if (S_Singleton->GetInfoPopup()) AC_Controller->HideBanner();
}

void AInfoController::OnWindowHidden() {
    HideButtons();
    // Forgotten before it runs; a confirmation hidden unanswered asks no more.
    m_onAccept = {};
    if (std::function<void()> action = std::exchange(m_pending, {})) action();
    if (bGoScene) AC_Controller->GoScene();
}

void AInfoController::Bind(pw::Binder<AInfoController>& b) {
    BindWindow(b);
    BIND_NODE(b, GO_ButtonOkay);
    BIND_NODE(b, GO_ButtonAccept);
    BIND_NODE(b, GO_ButtonCancel);
    BIND_NODE(b, GO_ButtonDeleteAvatar);
    BIND_NODE(b, Txt_Info);
    BIND_CONTROLLER(b, AC_Controller);
    BIND_HANDLER(b, OnClickWarning);
    BIND_HANDLER(b, OnClickSaveAvatar);
}
