// SPDX-License-Identifier: MIT
#pragma once
// The settings window of both editors (template "Prefab/WindowSetting"): music and sound volume,
// audible as the sliders move, and the language, which later texts take. The controls are loaded
// once per screen; the store is flushed when the window closes.

#include "core/popup_window.h"

class SettingController final : public PopupWindow {
public:
    pw::NodeRef S_MusicVolume;
    pw::NodeRef S_SoundVolume;
    pw::NodeRef D_Language;
    float fMusicVolume = 1;
    float fSoundVolume = 1;

    /// First activation: the controls take the global state's values.
    void start() override;
    void Slider_MusicVolume(float f);
    void Slider_SoundVolume(float f);
    void OnChangeLanguage(int iLanguage);
    /// Click, flush the store, then the closing animation.
    void OnClickClose() override;

    static void Bind(pw::Binder<SettingController>& b);

protected:
    bool* WindowFlag() override;
    /// Back closes this window only while no message window is shown above it.
    bool BackClosesWindow() override;
};
