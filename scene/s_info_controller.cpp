#include "scene/s_info_controller.h"

#include "core/build_settings.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/binder_impl.h"
#include "scene/scene_controller.h"

bool* SInfoController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void SInfoController::start() { HideButtons(); }

void SInfoController::HideButtons() {
    for (pw::Node* n : {GO_ButtonOkay, GO_ButtonAccept, GO_ButtonCancel, GO_ButtonDeleteAllItems, GO_ButtonDeleteSave,
                        GO_ButtonOverwrite, GO_ButtonAvatarAdd, GO_ButtonAvatarDelete, GO_ButtonAvatarEdit})
        if (n) n->setActive(false);
}

std::string SInfoController::Text(const char* sId) {
    return MessageTable::Text(resources(), sId, Singleton::instance->GetLanguage());
}

void SInfoController::Show(const std::string& sText, pw::Node* button, Sound sound, bool bPause) {
    // The editor may call before this window was ever shown (and awoken).
    S_Singleton = Singleton::instance;
    S_Singleton->bShowInfoPopup = true;
    if (sound == Sound::Click) SC_Sounds->PlayClick();
    else if (sound == Sound::Warning) SC_Sounds->PlayWarning();
    if (bPause) clock().setTimeScale(0);
    node()->setActive(true);
    HideButtons();
    button->setActive(true);
    Txt_Info->label()->setText(sText);
}

void SInfoController::FailDelete() { Show(Text("SInfoFailDelete"), GO_ButtonOkay, Sound::Warning, false); }

void SInfoController::LimitAvatarMaxcount(int iCount) {
    Show(Text("InfoLimitAvatar") + std::to_string(iCount), GO_ButtonOkay, Sound::Warning, true);
}

void SInfoController::LimitItemMaxcount(int iCount) {
    Show(Text("InfoLimitItem") + std::to_string(iCount), GO_ButtonOkay, Sound::Warning, true);
}

void SInfoController::FailedSearch() { Show(Text("InfoFailedSearch"), GO_ButtonOkay, Sound::Warning, true); }

void SInfoController::LoadEmpty() { Show(Text("InfoLoadEmpty"), GO_ButtonOkay, Sound::None, true); }

std::string SInfoController::CompletionText(const std::string& sSentenceAlbum, const std::string& sSentenceFolder,
                                            int iMarket, int iAndroidSDK, bool bMovie) {
    if (iMarket == 2) return sSentenceAlbum + "\n\nPomwick";
    if (iAndroidSDK >= 29) return sSentenceFolder + "\n\nPictures";
    return sSentenceFolder + (bMovie ? "\n\nPomwick/Movies" : "\n\nPomwick/Pictures");
}

void SInfoController::CompletePicture() {
    Singleton& s = *Singleton::instance;
    Show(CompletionText(Text("InfoCompletePictureAlbum"), Text("InfoCompletePictureFolder"), BuildSettings::iMarket,
                        s.GetAndroidSDK(), false),
         GO_ButtonOkay, Sound::Click, false);
}

void SInfoController::CompleteMovie() {
    Singleton& s = *Singleton::instance;
    Show(CompletionText(Text("InfoCompleteMovieAlbum"), Text("InfoCompleteMovieFolder"), BuildSettings::iMarket,
                        s.GetAndroidSDK(), true),
         GO_ButtonOkay, Sound::Click, false);
}

void SInfoController::MovieFail() { Show(Text("InfoMovieFail"), GO_ButtonOkay, Sound::Warning, false); }

void SInfoController::FailedPermission() { Show(Text("InfoFailedPermission"), GO_ButtonOkay, Sound::Warning, false); }

void SInfoController::OnClickClose() {
    SC_Sounds->PlayClick();
    iWarning = -1;
    CloseWindow();
}

void SInfoController::CallbackShowOff() {
    // Also after messages that did not pause.
    clock().setTimeScale(1);
    S_Singleton->bShowInfoPopup = false;
    bClosing = false;
    node()->setActive(false);
    if (SC_Controller && !SC_Controller->bSaveLoad) SC_Controller->ShowBanner();
}

void SInfoController::OnWindowShown() {
    // A window shown while the screen is still being built leaves the banner alone.
    if (S_Singleton->GetInfoPopup() && SC_Controller) SC_Controller->HideBanner();
}

void SInfoController::OnWindowHidden() {
    HideButtons();
    // The confirmations' actions (reset, exit, delete all, save slots, avatar strip) belong to
    // the editor's menus and windows; until they exist nothing can be pending here.
    iWarning = -1;
    bDeleteAllItem = bDeleteSave = bOverWrite = bAvatarAdd = bAvatarEdit = bAvatarDelete = false;
}

void SInfoController::Bind(pw::Binder<SInfoController>& b) {
    BindWindow(b);
    BIND_NODE(b, GO_ButtonOkay);
    BIND_NODE(b, GO_ButtonAccept);
    BIND_NODE(b, GO_ButtonCancel);
    BIND_NODE(b, GO_ButtonDeleteAllItems);
    BIND_NODE(b, GO_ButtonDeleteSave);
    BIND_NODE(b, GO_ButtonOverwrite);
    BIND_NODE(b, GO_ButtonAvatarAdd);
    BIND_NODE(b, GO_ButtonAvatarDelete);
    BIND_NODE(b, GO_ButtonAvatarEdit);
    BIND_NODE(b, Txt_Info);
    BIND_CONTROLLER(b, SC_Controller);
}
