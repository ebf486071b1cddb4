// SPDX-License-Identifier: MIT
#pragma once
// The avatar editor's message window (template "Prefab/AvatarInfo"): the two refusals, the reset
// and leave confirmations and the return question (Save or Delete). A confirmation keeps the
// action it asks about as one stored callback, dropped by Cancel or Back and run only once the
// closing animation has hidden the window. It never changes the game time scale.

#include <functional>

#include "core/popup_window.h"

class AvatarController;

class AInfoController final : public PopupWindow {
public:
    pw::NodeRef GO_ButtonOkay;
    pw::NodeRef GO_ButtonAccept;
    pw::NodeRef GO_ButtonCancel;
    pw::NodeRef GO_ButtonDeleteAvatar;   // the Save and Delete pair
    pw::NodeRef Txt_Info;
    AvatarController* AC_Controller = nullptr;
    bool bGoScene = false;   // once set, the next close goes to the scene editor

    /// First creation: every button group hidden.
    void start() override;

    // Messages.
    void FailDelete();
    void FailLayer();
    void Warning(int iKind);
    void GoScene();

    /// Accept: close; the confirmation's action runs once the window is hidden.
    void OnClickWarning();
    /// A confirmation is waiting for its answer.
    bool Asking() const { return bool(m_onAccept); }
    /// Cancel, Okay and Back: close without an action.
    void OnClickClose() override;
    /// Save (1) or Delete (any other value) in the return question.
    void OnClickSaveAvatar(int iSave);
    void CallbackShowOff() override;

    static void Bind(pw::Binder<AInfoController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowShown() override;
    void OnWindowHidden() override;

private:
    enum class Buttons { Okay, AcceptCancel, SaveDelete };
    void Show(const char* sMessage, Buttons buttons);
    void HideButtons();

    std::function<void()> m_onAccept;   // what the confirmation shown asks about
    std::function<void()> m_pending;    // accepted: runs once the window is hidden
};
