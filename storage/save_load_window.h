// SPDX-License-Identifier: MIT
#pragma once
// The save/load window's node ("GO_SaveLoad"): shows its backdrop with it, stands the scene's
// layers at the folded height while open, and closes by shrinking and fading its card on real
// time before handing back to the editor. Back closes it unless a message is showing. Once it has
// begun closing it takes no presses (its slots, titles and buttons are switched off until shown).

#include "platform/input/widgets.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SaveLoadHost;

class SaveLoadWindow final : public pw::Controller {
public:
    pw::NodeRef GO_Panel;
    pw::NodeRef GO_Window;

    void onShow() override;
    void onHide() override;
    void onFrame(const pw::FrameTime& t) override;

    /// Exit button and Back.
    void OnClickSaveLoadExit();
    /// End of the closing animation.
    void CallbackShowOff();

    bool IsClosing() const { return bClosing; }

    static void Bind(pw::Binder<SaveLoadWindow>& b);

private:
    SaveLoadHost* Host();
    SaveLoadHost* m_host = nullptr;
    bool bClosing = false;
    pw::HeldControls m_heldControls;
};
