// SPDX-License-Identifier: MIT
#include "core/popup_window.h"

#include "core/banner_host.h"
#include "core/singleton.h"
#include "core/sounds_controller.h"
#include "platform/input/input.h"
#include "platform/node/tween.h"
#include "platform/screen/screen_manager.h"

namespace {
constexpr float kCloseSeconds = 0.4f;
} // namespace

void PopupWindow::awake() { S_Singleton = Singleton::instance; }

void PopupWindow::onShow() {
    bClosing = false;
    m_heldControls.release();
    if (GO_Panel) GO_Panel->setActive(true);
    OnWindowShown();
}

void PopupWindow::onHide() {
    m_heldControls.release();
    if (GO_Panel) GO_Panel->setActive(false);
    OnWindowHidden();
}

void PopupWindow::onFrame(const pw::FrameTime&) {
    if (input().backPressed() && !bClosing && BackClosesWindow()) OnClickClose();
}

bool PopupWindow::BackClosesWindow() {
    bool* flag = WindowFlag();
    return flag && *flag;
}

// The window's flag lives in the shared state and outlasts the screen: left set, it would hold
// back Back, the settings notice and other windows on the next screen; a pausing window left
// open would freeze that screen's game time.
void PopupWindow::teardown() {
    if (!S_Singleton || S_Singleton != Singleton::instance) return;   // the game is ending
    bool* flag = WindowFlag();
    if (!flag || !*flag) return;
    *flag = false;
    clock().setTimeScale(1);
}

void PopupWindow::OnClickClose() {
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

void PopupWindow::CloseWindow(bool bFade) {
    if (bClosing || !GO_Window) return;
    bClosing = true;
    m_heldControls.hold(*node());
    // The opening animation may still run; the close takes over from wherever it got to.
    tweens().kill(*GO_Window);
    pw::TweenRef scale = tweens().scale(*GO_Window, {0, 0, 0}, kCloseSeconds, pw::Ease::InBack, pw::Clock::Real);
    if (!bFade) {
        scale.onDone([this] { CallbackShowOff(); });
        return;
    }
    tweens().alpha(*GO_Window, 0, kCloseSeconds, pw::Ease::Linear, pw::Clock::Real).onDone([this] { CallbackShowOff(); });
}

void PopupWindow::FinishClosing() {
    if (!bClosing) return;
    if (GO_Window) tweens().kill(*GO_Window);
    CallbackShowOff();
}

void PopupWindow::CallbackShowOff() {
    clock().setTimeScale(1);
    if (bool* flag = WindowFlag()) *flag = false;
    HideAndShowBanner();
}

void PopupWindow::HideAndShowBanner() {
    bClosing = false;
    node()->setActive(false);
    if (BannerHost* host = EditorBannerHost()) host->ShowBanner();
}

BannerHost* PopupWindow::EditorBannerHost() {
    const std::string& screen = screens().activeName();
    if (screen != "04.Scene" && screen != "05.Avatar") return nullptr;
    BannerHost* found = nullptr;
    screens().root()->visit([&](pw::Node& n) {
        for (auto& b : n.behaviours())
            if (!found)
                if (auto* h = dynamic_cast<BannerHost*>(b.get())) found = h;
    });
    return found;
}

void PopupWindow::Open(pw::Controller& opener, pw::Node& window, SoundsController* sounds, bool* flag, bool bPauseGame) {
    if (sounds) sounds->PlayClick();
    if (bPauseGame) opener.clock().setTimeScale(0);
    if (flag) *flag = true;
    window.setActive(true);
}
