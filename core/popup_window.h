// SPDX-License-Identifier: MIT
#pragma once
// The behaviour every popup window of the game shares. A window is a node carrying its
// controller, with two children named the same in every window:
//   GO_Panel   the backdrop over the whole screen, shown and hidden with the window;
//   GO_Window  the card: its layout "showAnimation" brings it from scale 0 and a transparent
//              picture back to full size and opacity whenever the window is shown.
// Closing scales the card to 0 (0.4 s, InBack) and fades its picture (0.4 s, Linear) on real
// time, so it also plays while game time is paused; then CallbackShowOff restores game time,
// clears the window's flag, hides the window and lets the editor show its banner again.
// A window that has begun closing takes no presses: every control in it is switched off from the
// first frame of the close until the window is next shown, so a second button pressed while the
// card shrinks can neither run nor cancel what the first one chose.

#include "core/sounds_controller.h"
#include "platform/input/widgets.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class BannerHost;
class Singleton;

class PopupWindow : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SoundsController* SC_Sounds = nullptr;
    pw::NodeRef GO_Panel;
    pw::NodeRef GO_Window;

    void awake() override;
    void onShow() override;
    void onHide() override;
    /// Runs OnClickClose when the Back key went down and BackClosesWindow() holds.
    void onFrame(const pw::FrameTime& t) override;
    /// A window that goes with its screen while open takes its open state with it.
    void teardown() override;

    /// Close button (and Back): click sound, then the closing animation.
    virtual void OnClickClose();
    /// End of the closing animation.
    virtual void CallbackShowOff();

    /// The opener's steps: click sound, game time paused where the opener does so, the
    /// window's flag set (when it has one), the window shown.
    static void Open(pw::Controller& opener, pw::Node& window, SoundsController* sounds, bool* flag, bool bPauseGame);

    bool IsClosing() const { return bClosing; }

    /// The parts every window binds: GO_Panel, GO_Window, SC_Sounds, OnClickClose, CallbackShowOff.
    template <typename T>
    static void BindWindow(pw::Binder<T>& b) {
        // Members of this base: the member pointers are converted to the window's own type.
        b.controller("SC_Sounds", static_cast<SoundsController* T::*>(&PopupWindow::SC_Sounds));
        BIND_NODE(b, GO_Panel);
        BIND_NODE(b, GO_Window);
        BIND_HANDLER(b, OnClickClose);
        BIND_HANDLER(b, CallbackShowOff);
    }

protected:
    /// This window's flag in the global state, or null for a window without one.
    virtual bool* WindowFlag() { return nullptr; }
    /// Whether the Back key closes the window now; by default while its flag is set.
    virtual bool BackClosesWindow();
    virtual void OnWindowShown() {}
    virtual void OnWindowHidden() {}

    /// Starts the closing tweens; without the fade only the scale runs. CallbackShowOff follows
    /// when the last of them ends. A second call while closing does nothing.
    void CloseWindow(bool bFade = true);
    /// A window asked to show something new while it closes: the close ends at once, as it would
    /// have (CallbackShowOff, with whatever the close was to run), so the new content then opens
    /// whole and takes presses instead of being hidden by the old close.
    void FinishClosing();
    /// Hides the window and, in an editor, shows its banner again (the common end of a close).
    void HideAndShowBanner();
    /// The active editor screen's banner host, or null outside the editors.
    BannerHost* EditorBannerHost();

    bool bClosing = false;

private:
    pw::HeldControls m_heldControls;
};
