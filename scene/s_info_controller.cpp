// SPDX-License-Identifier: MIT
#include "scene/s_info_controller.h"

#include "core/build_settings.h"
#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/screen/binder_impl.h"
#include "scene/scene_info_host.h"

#include <utility>

bool* SInfoController::WindowFlag() { return &S_Singleton->bShowInfoPopup; }

void SInfoController::start() { HideButtons(); }

void SInfoController::HideButtons() {
    for (const pw::NodeRef& n : {GO_ButtonOkay, GO_ButtonAccept, GO_ButtonCancel, GO_ButtonDeleteAllItems, GO_ButtonDeleteSave,
                        GO_ButtonOverwrite, GO_ButtonAvatarAdd, GO_ButtonAvatarDelete, GO_ButtonAvatarEdit})
        if (n) n->setActive(false);
}

// Uses Singleton::instance rather than S_Singleton, because a message's text is built before Show
// fills that member. The language is read on each call.
std::string SInfoController::Text(const char* sId) {
    return MessageTable::Text(resources(), sId, Singleton::instance->GetLanguage());
}

void SInfoController::Show(const std::string& sText, std::initializer_list<pw::NodeRef> buttons, Sound sound, bool bPause,
                           std::function<void()> onAccept) {
    // The editor may call before this window was ever shown (and awoken).
    S_Singleton = Singleton::instance;
    // A message while the last one closes (a GIF finishing, say): that close ends first, with
    // what it was to run; a confirmation it replaces unanswered asks no more.
    FinishClosing();
    m_onAccept = std::move(onAccept);
    S_Singleton->bShowInfoPopup = true;
    if (sound == Sound::Click) SC_Sounds->PlayClick();
    else if (sound == Sound::Warning) SC_Sounds->PlayWarning();
    if (bPause) clock().setTimeScale(0);
    node()->setActive(true);
    HideButtons();
    for (const pw::NodeRef& b : buttons)
        if (b) b->setActive(true);
    Txt_Info->label()->setText(sText);
}

void SInfoController::FailDelete() { Show(Text("SInfoFailDelete"), {GO_ButtonOkay}, Sound::Warning, false); }

void SInfoController::Warning(int iCode) {
    const bool exit = iCode == 1;
    Show(Text(exit ? "InfoWarningExit" : "InfoWarningReset"), {GO_ButtonAccept, GO_ButtonCancel}, Sound::Click, true,
         [this, exit] { exit ? SC_Controller->Exit() : SC_Controller->Init(); });
}

void SInfoController::LimitAvatarMaxcount(int iCount) {
    // The number is appended directly, so any space before it has to come from the message text.
    Show(Text("InfoLimitAvatar") + std::to_string(iCount), {GO_ButtonOkay}, Sound::Warning, true);
}

void SInfoController::LimitItemMaxcount(int iCount) {
    Show(Text("InfoLimitItem") + std::to_string(iCount), {GO_ButtonOkay}, Sound::Warning, true);
}

void SInfoController::DeleteAllItems(int iCode) {
    static constexpr const char* kTexts[] = {"InfoDeleteAllAvatars", "InfoDeleteAllEtc", "InfoDeleteAllPets",
                                             "InfoDeleteAllBubbles", "InfoDeleteAllLetters"};
    int i = iCode >= 0 && iCode <= 4 ? iCode : 4;
    Show(Text(kTexts[i]), {GO_ButtonDeleteAllItems, GO_ButtonCancel}, Sound::None, true,
         [this] { SC_Controller->DeleteAllItems(); });
}

void SInfoController::FailedSearch() { Show(Text("InfoFailedSearch"), {GO_ButtonOkay}, Sound::Warning, true); }

void SInfoController::DeleteSave(int iSlot) {
    Show(Text("InfoDeleteSave"), {GO_ButtonDeleteSave, GO_ButtonCancel}, Sound::None, true, [this, iSlot] {
        if (SL_Controller) SL_Controller->DeleteData(iSlot);
    });
}

void SInfoController::SaveOverwrite(int iSlot) {
    Show(Text("InfoSaveOverwrite"), {GO_ButtonOverwrite, GO_ButtonCancel}, Sound::None, true, [this, iSlot] {
        if (SL_Controller) SL_Controller->SaveData(iSlot);
    });
}

void SInfoController::AvatarAdd(const std::string& sTitle) {
    Show(sTitle + " : " + Text("InfoAvatarAdd"), {GO_ButtonAvatarAdd, GO_ButtonCancel}, Sound::None, false,
         [this] { SC_Controller->AvatarAddEdit(); });
}

void SInfoController::AvatarDelete(const std::string& sTitle) {
    Show(sTitle + " : " + Text("InfoAvatarDelete"), {GO_ButtonAvatarDelete, GO_ButtonCancel}, Sound::None, false,
         [this] { SC_Controller->AvatarDelete(); });
}

void SInfoController::AvatarEdit(const std::string& sTitle) {
    Show(sTitle + " : " + Text("InfoAvatarEdit"), {GO_ButtonAvatarEdit, GO_ButtonCancel}, Sound::None, false,
         [this] { SC_Controller->AvatarAddEdit(); });
}

void SInfoController::AvatarDamaged(const std::string& sTitle) {
    Show(sTitle + " : " + Text("InfoAvatarDamaged"), {GO_ButtonOkay}, Sound::Warning, true);
}

void SInfoController::AvatarDeleteFailed(const std::string& sTitle) {
    Show(sTitle + " : " + Text("InfoAvatarDeleteFailed"), {GO_ButtonOkay}, Sound::Warning, true);
}

void SInfoController::LoadEmpty() { Show(Text("InfoLoadEmpty"), {GO_ButtonOkay}, Sound::None, true); }
void SInfoController::LoadFailed() { Show(Text("InfoLoadFailed"), {GO_ButtonOkay}, Sound::Warning, true); }
void SInfoController::SaveFailed() { Show(Text("InfoSaveFailed"), {GO_ButtonOkay}, Sound::Warning, true); }
void SInfoController::DeleteFailed() { Show(Text("InfoSceneDeleteFailed"), {GO_ButtonOkay}, Sound::Warning, true); }

void SInfoController::CompletePicture(const GalleryPlace& place) {
    Show(CompletionText(Text("InfoCompletePictureAlbum"), Text("InfoCompletePictureFolder"), place), {GO_ButtonOkay},
         Sound::Click, false);
}

void SInfoController::CompleteMovie(const GalleryPlace& place) {
    Show(CompletionText(Text("InfoCompleteMovieAlbum"), Text("InfoCompleteMovieFolder"), place), {GO_ButtonOkay},
         Sound::Click, false);
}

void SInfoController::MovieFail() { Show(Text("InfoMovieFail"), {GO_ButtonOkay}, Sound::Warning, false); }

void SInfoController::FailedPermission() { Show(Text("InfoFailedPermission"), {GO_ButtonOkay}, Sound::Warning, false); }

void SInfoController::FailedPicture() { Show(Text("InfoFailedPicture"), {GO_ButtonOkay}, Sound::Warning, false); }

void SInfoController::OnClickClose() {
    // Okay, Cancel and Back: whatever was asked is not to run.
    m_onAccept = {};
    SC_Sounds->PlayClick();
    CloseWindow();
}

void SInfoController::Accept() {
    // Accepted: what was asked is taken, to run once the window is hidden.
    m_pending = std::exchange(m_onAccept, {});
    SC_Sounds->PlayClick();
    CloseWindow();
}

void SInfoController::OnClickWarning() { Accept(); }
void SInfoController::OnClickDeleteAllItems() { Accept(); }
void SInfoController::OnClickOverwrite() { Accept(); }
void SInfoController::OnClickAvatarDelete() { Accept(); }
void SInfoController::OnClickDeleteSaveData() { Accept(); }

void SInfoController::OnClickAvatarAdd() {
    if (S_Singleton->IsPlayMusic()) S_Singleton->StopMusic();
    Accept();
}

void SInfoController::OnClickAvatarEdit() {
    if (S_Singleton->IsPlayMusic()) S_Singleton->StopMusic();
    Accept();
}

void SInfoController::CallbackShowOff() {
    // 1. Also after messages that did not pause.
    clock().setTimeScale(1);
    // 2.
    S_Singleton->bShowInfoPopup = false;
    bClosing = false;
    // 3. Hiding takes the accepted action; it runs once the window is hidden for good.
    bRunAfterHide = true;
    node()->setActive(false);
    bRunAfterHide = false;
    // 4.
    if (SC_Controller && !SC_Controller->IsSaveLoadOpen()) SC_Controller->ShowBanner();
    // An action that fails shows its message in this window: opened anew, after the hide, it
    // stays shown with its flag set (shown from inside the hide it was hidden again at once).
    RunPending();
}

void SInfoController::OnWindowShown() {
    // A window shown while the screen is still being built leaves the banner alone.
    if (S_Singleton->GetInfoPopup() && SC_Controller) SC_Controller->HideBanner();
}

void SInfoController::OnWindowHidden() {
    HideButtons();
    // Hidden unanswered, a confirmation asks no more.
    m_onAccept = {};
    // Hidden by its own close: the close runs the action once the hide is over.
    if (!bRunAfterHide) RunPending();
}

void SInfoController::RunPending() {
    std::function<void()> action = std::exchange(m_pending, {});
    if (action && SC_Controller) action();
}

// A new button needs its node bound here and a place in HideButtons, otherwise it would stay
// visible under the next message.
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
    BIND_HANDLER(b, OnClickWarning);
    BIND_HANDLER(b, OnClickDeleteAllItems);
    BIND_HANDLER(b, OnClickOverwrite);
    BIND_HANDLER(b, OnClickAvatarDelete);
    BIND_HANDLER(b, OnClickDeleteSaveData);
    BIND_HANDLER(b, OnClickAvatarAdd);
    BIND_HANDLER(b, OnClickAvatarEdit);
}
