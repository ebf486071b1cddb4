// SPDX-License-Identifier: MIT
#include "core/setting_controller.h"

#include "core/message_table.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/input/widgets.h"
#include "platform/prefs/pref_store.h"
#include "platform/screen/binder_impl.h"

// Connects the volume sliders and the language list to the global state. The controls are filled
// here once; after that each change goes straight to a Singleton setter, which applies it and
// records the preference. The flush is left to OnClickClose.
void SettingController::start() {
    fMusicVolume = S_Singleton->GetMusicVolume();
    fSoundVolume = S_Singleton->GetSoundVolume();
    pw::setSliderValue(*S_MusicVolume, fMusicVolume, false);
    pw::setSliderValue(*S_SoundVolume, fSoundVolume, false);
    // Each language named in itself, from the same table as the texts.
    const auto& names = MessageTable::Shared(resources()).LanguageNames();
    // With an unreadable table there are no names, and the list keeps the options it already has.
    if (!names.empty()) D_Language->dropdown()->options = names;
    pw::selectDropdown(*D_Language, S_Singleton->GetLanguage(), false);
}

bool* SettingController::WindowFlag() { return &S_Singleton->bShowSettingPopup; }

// A message window above sets bShowInfoPopup, so one Back press does not close this window beneath
// it.
bool SettingController::BackClosesWindow() { return S_Singleton->bShowSettingPopup && !S_Singleton->bShowInfoPopup; }

void SettingController::Slider_MusicVolume(float f) {
    fMusicVolume = f;
    S_Singleton->SetMusicVolume(f);
}

void SettingController::Slider_SoundVolume(float f) {
    fSoundVolume = f;
    S_Singleton->SetSoundVolume(f);
}

// The position in the list is the language number itself, so the names must stay in table order.
void SettingController::OnChangeLanguage(int iLanguage) { S_Singleton->SetLanguage(iLanguage); }

// The result of Save can be dropped because Save logs a failure itself and, where the player
// should hear of it, marks a notice that Singleton shows once no window flag is set.
void SettingController::OnClickClose() {
    SC_Sounds->PlayClick();
    (void)S_Singleton->Save();
    CloseWindow();
}

void SettingController::Bind(pw::Binder<SettingController>& b) {
    BindWindow(b);
    BIND_NODE(b, S_MusicVolume);
    BIND_NODE(b, S_SoundVolume);
    BIND_NODE(b, D_Language);
    BIND_HANDLER(b, Slider_MusicVolume);
    BIND_HANDLER(b, Slider_SoundVolume);
    BIND_HANDLER(b, OnChangeLanguage);
}
