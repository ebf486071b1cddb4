#pragma once
// The scene editor's message window (template "Prefab/SceneInfo"): the refusals, limits and
// notices of the scene editor. Each message shows its own buttons; a confirmed action runs only
// once the closing animation has hidden the window. The save/load and avatar-strip
// confirmations keep their pending flags here so their windows can plug in.

#include <string>

#include "core/popup_window.h"

class SceneController;

class SInfoController final : public PopupWindow {
public:
    pw::Node* GO_ButtonOkay = nullptr;
    pw::Node* GO_ButtonAccept = nullptr;
    pw::Node* GO_ButtonCancel = nullptr;
    pw::Node* GO_ButtonDeleteAllItems = nullptr;
    pw::Node* GO_ButtonDeleteSave = nullptr;
    pw::Node* GO_ButtonOverwrite = nullptr;
    pw::Node* GO_ButtonAvatarAdd = nullptr;
    pw::Node* GO_ButtonAvatarDelete = nullptr;
    pw::Node* GO_ButtonAvatarEdit = nullptr;
    pw::Node* Txt_Info = nullptr;
    SceneController* SC_Controller = nullptr;
    int iWarning = -1;            // pending: -1 none, 0 reset, 1 exit
    bool bDeleteAllItem = false;
    int iSelectedSlot = 0;        // slot 0..2 on the save page
    bool bDeleteSave = false;
    bool bOverWrite = false;
    bool bAvatarAdd = false;
    bool bAvatarDelete = false;
    bool bAvatarEdit = false;

    /// First creation: all nine buttons hidden.
    void start() override;

    // Messages.
    void FailDelete();
    void LimitAvatarMaxcount(int iCount);
    void LimitItemMaxcount(int iCount);
    void FailedSearch();
    void LoadEmpty();
    void CompletePicture();
    void CompleteMovie();
    void MovieFail();
    void FailedPermission();

    /// Okay, Cancel and Back: close without an action.
    void OnClickClose() override;
    void CallbackShowOff() override;

    /// The completion notice for the store flavour and Android SDK level (sentence + location).
    static std::string CompletionText(const std::string& sSentenceAlbum, const std::string& sSentenceFolder,
                                      int iMarket, int iAndroidSDK, bool bMovie);

    static void Bind(pw::Binder<SInfoController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowShown() override;
    void OnWindowHidden() override;

private:
    enum class Sound { None, Click, Warning };
    void Show(const std::string& sText, pw::Node* button, Sound sound, bool bPause);
    std::string Text(const char* sId);
    void HideButtons();
};
