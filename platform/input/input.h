// SPDX-License-Identifier: MIT
#pragma once
// Pointer, Back key and text input. The platform feeds raw events; process() routes them between
// frames to the topmost node under the pointer, the way the widgets and the game's pointer
// handlers expect: press, drag after the threshold, release, click when released on the button.

#include <deque>
#include <string>
#include <vector>

#include "platform/node/node.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/time/frame_time.h"

namespace pw {

class Input {
public:
    // Raw events, in window pixels.
    void pointerDown(Vec2 px);
    void pointerMove(Vec2 px);
    void pointerUp(Vec2 px);
    /// The Back key of a phone, or (`fromKeyboard`) the Escape key of a desktop keyboard, which
    /// the main menu takes as a question rather than an order to quit.
    void backKey(bool fromKeyboard = false) { m_events.push_back({fromKeyboard ? Event::Escape : Event::Back, {}, {}}); }
    void textInput(std::string utf8) { m_events.push_back({Event::Text, {}, std::move(utf8)}); }
    void textEditing(std::string composition) { m_events.push_back({Event::Compose, {}, std::move(composition)}); }
    void backspace() { m_events.push_back({Event::Backspace, {}, {}}); }
    void enter() { m_events.push_back({Event::Enter, {}, {}}); }
    /// A mouse wheel turned with the pointer at `px`: `notches` right (x) and away from the user
    /// (y), fractions for smooth wheels and touchpads. The nearest scroll view under the pointer
    /// scrolls; a vertical turn scrolls a row that only goes sideways, and `sideways` (Shift
    /// held) turns a vertical turn into a sideways one.
    void wheel(Vec2 px, Vec2 notches, bool sideways) {
        m_events.push_back({Event::Wheel, px, {}, notches, sideways});
    }
    /// Keyboard focus over the buttons that can be pressed now (shown, interactable, not
    /// covered by a window or outside the parental gate while it is up): Tab and Shift+Tab go
    /// through them in reading order, the arrows to the nearest one that way, and `pressFocus`
    /// (Enter, Space) presses the focused one as a tap would. The pointer hides the focus.
    enum class FocusMove { Next, Previous, Left, Right, Up, Down };
    void moveFocus(FocusMove m) { m_events.push_back({Event::Focus, {}, {}, {}, false, m}); }
    void pressFocus() { m_events.push_back({Event::Press, {}, {}}); }
    /// The button the keyboard focus is on, while it is to be shown; null otherwise.
    Node* keyboardFocus() const;

    /// Routes the queued events; `hits` is what the renderer drew last, topmost last.
    void process(const std::vector<HitItem>& hits, const Camera& cam, const FrameTime& t);

    /// True in the frame in which the Back key (Escape, Android back) went down.
    bool backPressed() const { return m_back; }
    /// Wheel notches of this frame that no scroll view under the pointer took (x right, y away
    /// from the user), for windows that page with buttons instead of scrolling.
    Vec2 wheelLeftOver() const { return m_wheelLeftOver; }
    /// This frame's Back came from a keyboard's Escape key.
    bool backFromKeyboard() const { return m_back && m_backFromKeyboard; }
    /// Pixels a pressed pointer must move before a drag begins; shorter moves are taps.
    void setDragThreshold(int px) { m_threshold = px < 0 ? 0 : px; }
    /// The editors' threshold: half a centimetre at the screen's density (dots per inch).
    static int touchDragThreshold(float dpi) { return int(dpi * kTouchDragCm / kCmPerInch); }
    static constexpr float kTouchDragCm = 0.5f;
    static constexpr float kCmPerInch = 2.54f;
    int dragThreshold() const { return m_threshold; }

    Vec2 pointerScreen() const { return m_pointer; }
    Vec2 pointerWorld() const { return m_camera.toWorld(m_pointer); }
    bool pointerHeld() const { return m_held; }
    bool dragging() const { return m_dragging; }

    /// The text field taking typed text, or null.
    Node* focusedField() const { return m_focus.get(); }
    void focus(Node* field);
    void unfocus();

    /// While set, only nodes under `root` take presses (a modal window over everything).
    void setModalRoot(Node* root) { m_modal = root ? root->ref() : NodeRef(); }
    /// The Back key of this frame is used up: nobody after the caller sees it.
    void consumeBack() { m_back = false; }

    /// Topmost node under a pixel that can take a press.
    Node* hitTest(const std::vector<HitItem>& hits, Vec2 px) const;
    /// Whether nothing is queued or held (a script may then start the next gesture).
    bool idle() const { return m_events.empty() && !m_held; }

private:
    struct Event {
        enum Kind { Down, Move, Up, Back, Escape, Text, Compose, Backspace, Enter, Wheel, Focus, Press } kind;
        Vec2 px;
        std::string text;
        Vec2 notches;
        bool sideways = false;
        FocusMove focusMove = FocusMove::Next;
    };
    std::vector<Node*> focusable(const std::vector<HitItem>& hits) const;
    void moveFocusAmong(const std::vector<HitItem>& hits, FocusMove m);
    void wheelAt(const std::vector<HitItem>& hits, const Event& e);
    void down(const std::vector<HitItem>& hits, Vec2 px);
    void move(Vec2 px);
    void up(const std::vector<HitItem>& hits, Vec2 px);
    PointerEvent event(Vec2 px) const;
    bool underModal(const Node* n) const;
    void coast(const FrameTime& t);

    std::deque<Event> m_events;
    Camera m_camera;
    Vec2 m_pointer, m_downAt, m_lastWorld;
    bool m_held = false, m_dragging = false, m_back = false, m_backFromKeyboard = false;
    Vec2 m_wheelLeftOver{0, 0};
    // A dragged scroll view's movement in this frame's events and the real time they took: its
    // velocity is that movement over that time, so a fling coasts as far at any frame rate.
    Vec2 m_dragMovedThisFrame{0, 0};
    float m_frameSeconds = 1.f / 60;
    int m_threshold = 10;
    NodeRef m_pressed;      // the node under the pointer at press
    NodeRef m_clickTarget;  // nearest button, field, slider or drop-down
    NodeRef m_downTarget;   // nearest node with pointer handlers
    NodeRef m_dragTarget;   // nearest scroll view, slider or drag handler
    NodeRef m_focus;
    NodeRef m_modal;
    std::vector<NodeRef> m_coasting;   // scroll views still moving by inertia
    NodeRef m_keyFocus;                // the button the keyboard is on
    bool m_keyFocusShown = false;      // until the pointer is used again
};

} // namespace pw
