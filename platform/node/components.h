// SPDX-License-Identifier: MIT
#pragma once
// The parts a node can carry: a picture, a text, one widget, pointer handlers, a collider,
// an animation player, audio players and an opening animation. They hold data; the engine's
// systems (renderer, input, physics, audio) read and drive them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/node/sprite.h"
#include "platform/time/ease.h"
#include "platform/time/frame_time.h"

namespace pw {

class AudioPlayer;
class Node;

enum class DrawMode { Simple, Tiled, Filled };

struct Picture {
    SpriteRef sprite;
    Color tint = Color::white();
    DrawMode mode = DrawMode::Simple;
    float fillAmount = 1;        // Filled: share shown from the left
    int order = 0;               // drawing order inside the nearest sorting group
    bool raycastTarget = true;   // can receive pointer presses
    bool preserveAspect = false;

    /// Name of the picture shown: the sprite's name unless renamed.
    const std::string& name() const;
    void setSprite(SpriteRef s) { sprite = std::move(s); nameOverride.reset(); }
    void rename(std::string n) { nameOverride = std::move(n); }

    std::optional<std::string> nameOverride;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Label {
    std::string text;
    float fontSize = 32;   // layout units
    Color color{0.25f, 0.2f, 0.3f, 1};
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool bold = false;
    // Fitting its box (a box is the node's size): a text too large is set smaller, down to
    // this share of fontSize, before it is cut; above 1, a text that fits grows up to this
    // share to fill its box (a speech bubble's).
    float shrinkTo = 0.5f;
    float growTo = 1;
    Color highlight = Color::clear();   // behind the text's lines (a selected field's text); clear: none
    static constexpr int kLanguageOnDraw = -1;
    // Language index whose glyph forms to use: the renderer's text language when the text is
    // first drawn after being set (the renderer owns it; the game sets it on a language change).
    int language = kLanguageOnDraw;
    int order = 0;
    std::uint64_t revision = 1;   // bumped on every change; the renderer re-renders on change

    /// Setting the same text in the same language again changes nothing (and renders nothing);
    /// set again after a language change, it is drawn in the new language's glyph forms.
    void setText(std::string t) {
        language = kLanguageOnDraw;
        if (t == text) return;
        text = std::move(t);
        ++revision;
    }
    void setHighlight(Color c) {
        if (c == highlight) return;
        highlight = c;
        ++revision;
    }
};

/// A handler bound by name in a layout: the name and optional int argument stay for tools.
struct Binding {
    std::string handler;          // "OnClickPlay" or "MenuController.OnClickPlay"
    std::optional<int> arg;
    std::string resolvedType;     // the controller type it was bound to
    bool bound() const { return !handler.empty(); }
};

struct Button {
    Binding binding;
    std::function<void()> onClick;
    bool interactable = true;
    bool pressed = false;   // visual state while the pointer is held on it
};

struct Slider {
    float value = 0, minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    NodeRef fill;     // child stretched from the left edge to the value
    NodeRef handle;   // child moved to the value
    Binding binding;
    std::function<void(float)> onValueChanged;
    float normalized() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0; }
};

struct Dropdown {
    std::vector<std::string> options;
    int value = 0;
    bool expanded = false;
    bool interactable = true;
    NodeRef caption;   // label child showing the chosen option
    NodeRef list;      // the open list, built on demand
    Binding binding;
    std::function<void(int)> onValueChanged;
    // Look of the open list; without them it repeats the box's own picture at the box's height.
    SpriteRef listSprite;          // background behind the rows
    SpriteRef itemSprite;          // one row
    SpriteRef itemSelectedSprite;  // the row of the chosen option
    float rowHeight = 0;           // 0: the box's height
};

struct InputField {
    std::string text;
    std::string composition;   // IME text being composed, not yet committed
    int maxLength = 0;         // 0: unlimited (in characters)
    bool digitsOnly = false;
    bool interactable = true;
    bool focused = false;
    // Taking the focus selects the whole text, so what is typed replaces it; a second tap on the
    // focused field, or a backspace, ends the selection (the backspace by emptying the field).
    bool selectAllOnFocus = false;
    bool allSelected = false;
    Color selectionColor{0.62f, 0.80f, 1.0f, 1};   // the selected text's highlight
    NodeRef textNode;          // label child showing the text
    NodeRef placeholder;
    Binding binding;           // end-of-edit handler
    std::function<void(const std::string&)> onEndEdit;
    std::function<void(const std::string&)> onValueChanged;
};

struct ScrollView {
    NodeRef content;            // child moved by scrolling; its size is the scrolled extent
    bool horizontal = true, vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;   // share of velocity left after one second
    Vec2 velocity;
    bool dragging = false;
    std::function<void()> onScrolled;  // told after every position change (the recycling list listens)
};

/// What a recycling list asks of its delegate; views are reused as cells scroll out of sight.
class RecyclingListDelegate {
public:
    virtual ~RecyclingListDelegate() = default;
    virtual int numberOfCells() = 0;
    virtual float cellSize(int cellIndex) = 0;   // layout units along the scroll direction
    /// Returns the view of a cell, normally one obtained from RecyclingList::dequeueCell.
    virtual Node* cellView(class RecyclingList& list, int cellIndex) = 0;
};

struct AnimationPlayer {
    AnimationRef clip;
    float time = 0;
    bool playing = false;
    void play(AnimationRef c) { clip = std::move(c); time = 0; playing = clip != nullptr; }
    void clear() { clip.reset(); playing = false; time = 0; }
};

struct BoxCollider {
    Vec2 size{100, 100};
    Vec2 offset;
    bool trigger = false;
    std::uint64_t physicsId = 0;   // set by the physics system
    /// For triggers: another collider began or ended to overlap this one (between frames).
    std::function<void(Node& other)> onOverlapBegin, onOverlapEnd;
};

struct PointerEvent {
    Vec2 screen;   // window pixels
    Vec2 world;    // layout units of the main camera
    Vec2 delta;    // world movement since the last event
};

/// A wheel turned, or two fingers pinched and turned, over a node: `scale` multiplies its size
/// (1 = unchanged) and `turnDegrees` turns it anticlockwise on screen.
struct GestureEvent {
    Vec2 world;               // layout units of the main camera: where the gesture is
    float scale = 1;
    float turnDegrees = 0;
};

struct PointerHandlers {
    std::function<void(const PointerEvent&)> onDown, onUp, onBeginDrag, onDrag, onEndDrag;
    /// A node with this takes a wheel turned over it before any scroll view it lies in, and a
    /// two-finger pinch that starts on it or on the node it is being dragged by.
    std::function<void(const GestureEvent&)> onGesture;
    bool any() const { return onDown || onUp || onBeginDrag || onDrag || onEndDrag || onGesture; }
};

/// A step of the opening animation, played whenever the node is shown.
struct ShowStep {
    enum class Kind { Scale, Alpha, Move } kind = Kind::Scale;
    Vec3 from, to;        // scale or position; alpha uses x
    float duration = 0.3f;
    float delay = 0;
    Ease ease = Ease::OutBack;
    Clock clock = Clock::Real;
};

/// A handler the layout calls by itself after a delay once the node is shown
/// (the end of an intro presentation, say).
struct TimedCall {
    Binding binding;
    float after = 0;
    Clock clock = Clock::Game;
    std::function<void()> call;
};

struct AudioSource {
    std::string clipPath;   // resource path of the clip
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    std::shared_ptr<AudioPlayer> player;   // made by the engine when the screen is built
};

} // namespace pw
