// SPDX-License-Identifier: MIT
#include "storage/save_load_window.h"

#include "platform/input/input.h"
#include "platform/node/tween.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "platform/time/frame_time.h"
#include "storage/save_load_host.h"

namespace {
// Runs the window from its showing to the end of its closing animation. OnClickSaveLoadExit is
// reached by the exit button or by Back in onFrame; it starts the shrink and fade, and the fade's
// end calls CallbackShowOff, which hands the screen back to the host. bClosing is true between
// those two calls and keeps a second press from starting the close again.
constexpr float kCloseSeconds = 0.4f;
} // namespace

SaveLoadHost* SaveLoadWindow::Host() {
    // Looked up on first use and then kept; while nothing is found the pointer stays null and the
    // next call tries again, so callers test it.
    if (!m_host) m_host = screens().root()->behaviourBelow<SaveLoadHost>();
    return m_host;
}

void SaveLoadWindow::onShow() {
    bClosing = false;
    m_heldControls.release();
    if (GO_Panel) GO_Panel->setActive(true);
    if (SaveLoadHost* host = Host(); host && host->GetSaveLoad()) host->CapturePosition(1);
}

void SaveLoadWindow::onHide() {
    m_heldControls.release();
    if (GO_Panel) GO_Panel->setActive(false);
}

void SaveLoadWindow::onFrame(const pw::FrameTime&) {
    SaveLoadHost* host = Host();
    if (host && !bClosing && !host->MessageShowing() && host->GetSaveLoad() && input().backPressed())
        OnClickSaveLoadExit();
}

void SaveLoadWindow::OnClickSaveLoadExit() {
    if (bClosing) return;
    SaveLoadHost* host = Host();
    // A title being typed is stored before the window goes.
    for (pw::Node* f = input().focusedField(); f; f = f->parent())
        if (f == node()) {
            // Reached only when this window's node is an ancestor of the focused field, so a field
            // elsewhere keeps its focus.
            input().unfocus();
            break;
        }
    if (host) host->CapturePosition(0);
    if (host) host->PlayClick();
    if (!GO_Window) {
        CallbackShowOff();
        return;
    }
    bClosing = true;
    m_heldControls.hold(*node());
    // Tweens still running on the card would go on writing its scale and alpha against the closing
    // ones.
    tweens().kill(*GO_Window);
    tweens().scale(*GO_Window, {0, 0, 0}, kCloseSeconds, pw::Ease::InBack, pw::Clock::Real);
    tweens().alpha(*GO_Window, 0, kCloseSeconds, pw::Ease::Linear, pw::Clock::Real).onDone([this] { CallbackShowOff(); });
}

void SaveLoadWindow::CallbackShowOff() {
    bClosing = false;
    clock().setTimeScale(1);
    if (SaveLoadHost* host = Host()) host->ExitSaveLoad();
    else node()->setActive(false);
}

void SaveLoadWindow::Bind(pw::Binder<SaveLoadWindow>& b) {
    BIND_NODE(b, GO_Panel);
    BIND_NODE(b, GO_Window);
    BIND_HANDLER(b, OnClickSaveLoadExit);
    BIND_HANDLER(b, CallbackShowOff);
}
