#pragma once
// Tweens of a node's scale, picture alpha and local position, on game or real time,
// with Penner easing and a completion callback. A tween whose node is freed ends quietly.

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

    /// Called once when the tween reaches its end (not when it is killed or its node dies).
    Tween& onDone(std::function<void()> f) { m_onDone = std::move(f); return *this; }
    /// Treats `to` as an offset from the value at the start.
    Tween& relative() { m_relative = true; return *this; }
    Tween& from(Vec3 v) { m_from = v; m_hasFrom = true; return *this; }
    Tween& delay(float seconds) { m_delay = seconds; return *this; }
    void kill() { m_killed = true; }
    bool finished() const { return m_finished || m_killed; }
    bool paused = false;

private:
    friend class Tweens;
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

class Tweens {
public:
    Tween& scale(Node& n, Vec3 to, float duration, Ease ease, Clock clock);
    Tween& alpha(Node& n, float to, float duration, Ease ease, Clock clock);
    Tween& move(Node& n, Vec3 to, float duration, Ease ease, Clock clock);
    /// Ends every tween of the node without callbacks.
    void kill(const Node& n);
    /// Advances all tweens; tweens added during the pass start in the next one.
    void tick(const FrameTime& t);
    std::size_t count() const { return m_tweens.size(); }

private:
    Tween& add(Node& n, Tween::Property p, Vec3 to, float duration, Ease ease, Clock clock);
    std::vector<std::unique_ptr<Tween>> m_tweens;
};

/// The alpha a tween animates: the node's picture tint, else its label colour.
float nodeAlpha(Node& n);
void setNodeAlpha(Node& n, float a);

} // namespace pw
