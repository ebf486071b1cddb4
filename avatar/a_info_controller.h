// SPDX-License-Identifier: MIT
#pragma once
// The avatar editor's message window (template "Prefab/AvatarInfo"): the two refusals, the reset
// and leave confirmations and the return question (Save or Delete). A confirmed action runs only
// once the closing animation has hidden the window. It never changes the game time scale.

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
    int iWarning = -1;       // pending confirmation: -1 none, 0 reset, 1 leave the game
    bool bGoScene = false;   // once set, the next close goes to the scene editor

    /// First creation: every button group hidden.
    void start() override;

    // Messages.
    void FailDelete();
    void FailLayer();
    void Warning(int iKind);
    void GoScene();

    /// Accept: close, keeping the pending confirmation.
    void OnClickWarning();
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
};
