// SPDX-License-Identifier: MIT
#pragma once
// The scene editor's message window (template "Prefab/SceneInfo"): every warning, confirmation
// and notice of the scene editor, its save/load window and the picture and GIF export. Each
// message shows its own buttons; a confirmation keeps the action it asks about as one stored
// callback, dropped by Cancel or Back (or by the next message) and run only once the closing
// animation has hidden the window, after the hide, so a failure it reports opens the window anew.

#include <functional>
#include <string>

#include "core/gallery_place.h"
#include "core/popup_window.h"

class SceneInfoHost;
class SaveSlotActions;

class SInfoController final : public PopupWindow {
public:
    pw::NodeRef GO_ButtonOkay;
    pw::NodeRef GO_ButtonAccept;
    pw::NodeRef GO_ButtonCancel;
    pw::NodeRef GO_ButtonDeleteAllItems;
    pw::NodeRef GO_ButtonDeleteSave;
    pw::NodeRef GO_ButtonOverwrite;
    pw::NodeRef GO_ButtonAvatarAdd;
    pw::NodeRef GO_ButtonAvatarDelete;
    pw::NodeRef GO_ButtonAvatarEdit;
    pw::NodeRef Txt_Info;
    /// The editor, reached only through what the window needs of it (the editor sets it).
    SceneInfoHost* SC_Controller = nullptr;
    /// The save/load window's slot actions; set by that window, null until the screen has one.
    SaveSlotActions* SL_Controller = nullptr;

    /// First creation: all nine buttons hidden.
    void start() override;

    // Messages.
    void FailDelete();
    void Warning(int iCode);
    void LimitAvatarMaxcount(int iCount);
    void LimitItemMaxcount(int iCount);
    void DeleteAllItems(int iCode);
    void FailedSearch();
    void DeleteSave(int iSlot);
    void SaveOverwrite(int iSlot);
    void AvatarAdd(const std::string& sTitle);
    void AvatarDelete(const std::string& sTitle);
    void AvatarEdit(const std::string& sTitle);
    /// A strip position whose saved avatar cannot be read: it is not placed.
    void AvatarDamaged(const std::string& sTitle);
    /// A saved avatar whose deletion could not be written: the slot keeps her.
    void AvatarDeleteFailed(const std::string& sTitle);
    void LoadEmpty();
    /// A saved scene that cannot be decoded: refused, the scene on screen stays.
    void LoadFailed();
    /// The store could not be written: the slot keeps what it had.
    void SaveFailed();
    void DeleteFailed();
    /// The file was stored at `place` (where the capture's route put it).
    void CompletePicture(const GalleryPlace& place);
    void CompleteMovie(const GalleryPlace& place);
    void MovieFail();
    void FailedPermission();
    /// A picture that could not be stored (disk full, folder not writable).
    void FailedPicture();

    // Closing buttons.
    /// Okay, Cancel and Back: close without an action.
    void OnClickClose() override;
    /// A confirmation is waiting for its answer.
    bool Asking() const { return bool(m_onAccept); }
    /// Accept of the reset / leave warning: close; the warning's action runs once hidden.
    void OnClickWarning();
    void OnClickDeleteAllItems();
    void OnClickOverwrite();
    void OnClickAvatarDelete();
    void OnClickDeleteSaveData();
    void OnClickAvatarAdd();
    void OnClickAvatarEdit();
    void CallbackShowOff() override;

    static void Bind(pw::Binder<SInfoController>& b);

protected:
    bool* WindowFlag() override;
    void OnWindowShown() override;
    void OnWindowHidden() override;

private:
    enum class Sound { None, Click, Warning };
    /// Shows a message; one given `onAccept` is a confirmation, whose accept runs it.
    void Show(const std::string& sText, std::initializer_list<pw::NodeRef> buttons, Sound sound, bool bPause,
              std::function<void()> onAccept = {});
    std::string Text(const char* sId);
    void HideButtons();
    /// An accept button: click, close; the confirmation's action runs once hidden.
    void Accept();
    /// Runs the action the hide took, forgotten before it runs (it may show the next message).
    void RunPending();

    std::function<void()> m_onAccept;   // what the confirmation shown asks about; empty for a notice
    std::function<void()> m_pending;    // accepted: runs once the window is hidden
    bool bRunAfterHide = false;         // set while the window's own close hides it
};
