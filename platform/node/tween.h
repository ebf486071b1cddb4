// SPDX-License-Identifier: MIT
#pragma once
// Tweens of a node's scale, picture alpha and local position, on game or real time,
// with Penner easing and a completion callback. A tween whose node is freed ends quietly.
// Tweens hands out TweenRefs: kept across frames they go quiet once their tween has ended.

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/time/ease.h"
#include "platform/time/frame_time.h"

namespace pw {

class Node;

class Tween {
public:
    enum class Property { Scale, Alpha, Position };
    bool finished() const { return m_finished || m_killed; }

private:
    friend class Tweens;
    friend class TweenRef;
    NodeRef m_target;
    Property m_property = Property::Scale;
    Vec3 m_from, m_to;
    bool m_hasFrom = false, m_started = false, m_relative = false;
    float m_duration = 0, m_elapsed = 0, m_delay = 0;
    Ease m_ease = Ease::Linear;
    Clock m_clock = Clock::Game;
    bool m_finished = false, m_killed = false;
    std::function<void()> m_onDone;
};

/// A handle to one tween; every call on a handle whose tween has ended does nothing.
class TweenRef {
public:
    TweenRef() = default;
    explicit TweenRef(std::weak_ptr<Tween> t) : m_tween(std::move(t)) {}

    // Each setter chains. Called on a temporary handle it returns a copy, so that
    // `auto& t = tweens().move(...).relative();` does not compile instead of dangling.
    /// Called once when the tween reaches its end (not when it is killed or its node dies).
    TweenRef& onDone(std::function<void()> f) & { if (auto t = m_tween.lock()) t->m_onDone = std::move(f); return *this; }
    TweenRef onDone(std::function<void()> f) && { onDone(std::move(f)); return *this; }
    /// Treats `to` as an offset from the value at the start.
    TweenRef& relative() & { if (auto t = m_tween.lock()) t->m_relative = true; return *this; }
    TweenRef relative() && { relative(); return *this; }
    TweenRef& from(Vec3 v) & { if (auto t = m_tween.lock()) { t->m_from = v; t->m_hasFrom = true; } return *this; }
    TweenRef from(Vec3 v) && { from(v); return *this; }
    TweenRef& delay(float seconds) & { if (auto t = m_tween.lock()) t->m_delay = seconds; return *this; }
    TweenRef delay(float seconds) && { delay(seconds); return *this; }
    void kill() { if (auto t = m_tween.lock()) t->m_killed = true; }
    /// True once the tween reached its end, was killed, lost its node, or was never made.
    bool finished() const { auto t = m_tween.lock(); return !t || t->finished(); }

private:
    std::weak_ptr<Tween> m_tween;
};

class Tweens {
public:
    TweenRef scale(Node& n, Vec3 to, float duration, Ease ease, Clock clock);
    TweenRef alpha(Node& n, float to, float duration, Ease ease, Clock clock);
    TweenRef move(Node& n, Vec3 to, float duration, Ease ease, Clock clock);
    /// Ends every tween of the node without callbacks.
    void kill(const Node& n);
    /// True while a scale or position tween runs (or waits out its delay) on the node or one of
    /// its ancestors: the node is still moving on screen.
    bool moving(const Node& n) const;
    /// Advances all tweens; tweens added during the pass start in the next one.
    void tick(const FrameTime& t);
    std::size_t count() const { return m_tweens.size(); }

private:
    TweenRef add(Node& n, Tween::Property p, Vec3 to, float duration, Ease ease, Clock clock);
    std::vector<std::shared_ptr<Tween>> m_tweens;
};

/// The alpha a tween animates: the node's picture tint, else its label colour.
float nodeAlpha(Node& n);
void setNodeAlpha(Node& n, float a);

} // namespace pw
