// SPDX-License-Identifier: MIT
#include "platform/node/tween.h"

#include <algorithm>

#include "platform/node/node.h"

namespace pw {

float nodeAlpha(Node& n) {
    if (auto* p = n.picture()) return p->tint.a;
    if (auto* l = n.label()) return l->color.a;
    return 1;
}

// With neither a picture nor a label the value is dropped, yet an alpha tween on such a node still
// runs its time and calls back.
void setNodeAlpha(Node& n, float a) {
    if (auto* p = n.picture()) p->tint.a = a;
    else if (auto* l = n.label()) l->color.a = a;
}

// The list holds the tween's shared pointer and the handle only a weak one, so erasing it in
// tick() ends it for its holders too. The start value stays unread until the first tick past the
// delay, which lets from(), relative() and delay() be chained on the result.
TweenRef Tweens::add(Node& n, Tween::Property p, Vec3 to, float duration, Ease ease, Clock clock) {
    auto t = std::make_shared<Tween>();
    t->m_target = n.ref();
    t->m_property = p;
    t->m_to = to;
    t->m_duration = duration;
    t->m_ease = ease;
    t->m_clock = clock;
    m_tweens.push_back(t);
    return TweenRef(t);
}

TweenRef Tweens::scale(Node& n, Vec3 to, float d, Ease e, Clock c) { return add(n, Tween::Property::Scale, to, d, e, c); }
TweenRef Tweens::alpha(Node& n, float to, float d, Ease e, Clock c) { return add(n, Tween::Property::Alpha, {to, 0, 0}, d, e, c); }
TweenRef Tweens::move(Node& n, Vec3 to, float d, Ease e, Clock c) { return add(n, Tween::Property::Position, to, d, e, c); }

// Only marks the tweens; tick() erases them, so the list keeps its shape here.
void Tweens::kill(const Node& n) {
    NodeRef r = n.ref();
    for (auto& t : m_tweens)
        if (t->m_target == r) t->m_killed = true;
}

bool Tweens::moving(const Node& n) const {
    for (auto& t : m_tweens) {
        if (t->finished() || t->m_property == Tween::Property::Alpha) continue;
        // A freed target gives null and counts as not moving.
        const Node* target = t->m_target.get();
        for (const Node* a = &n; a && target; a = a->parent())
            if (a == target) return true;
    }
    return false;
}

static Vec3 readProperty(Node& n, Tween::Property p) {
    switch (p) {
    case Tween::Property::Scale: return n.localScale();
    case Tween::Property::Position: return n.localPosition();
    case Tween::Property::Alpha: return {nodeAlpha(n), 0, 0};
    }
    return {};
}

static void writeProperty(Node& n, Tween::Property p, Vec3 v) {
    switch (p) {
    case Tween::Property::Scale: n.setLocalScale(v); break;
    case Tween::Property::Position: n.setLocalPosition(v); break;
    case Tween::Property::Alpha: setNodeAlpha(n, v.x); break;
    }
}

void Tweens::tick(const FrameTime& ft) {
    const std::size_t n = m_tweens.size();
    std::vector<std::function<void()>> done;
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = *m_tweens[i];
        if (t.finished()) continue;
        Node* node = t.m_target.get();
        if (!node) { t.m_killed = true; continue; }
        float dt = t.m_clock == Clock::Real ? ft.realDelta : ft.gameDelta;
        if (t.m_delay > 0) {
            t.m_delay -= dt;
            if (t.m_delay > 0) continue;
            // The part of the frame past the delay counts towards the tween: 0.1 s left and a 0.25
            // s frame give dt = 0.15.
            dt = -t.m_delay;
            t.m_delay = 0;
        }
        // Runs once, so a relative target is added to the start a single time: from x = 10 with to
        // = 5 makes 15.
        if (!t.m_started) {
            t.m_started = true;
            Vec3 current = readProperty(*node, t.m_property);
            if (!t.m_hasFrom) t.m_from = current;
            if (t.m_relative) t.m_to = t.m_from + t.m_to;
        }
        t.m_elapsed += dt;
        // A duration of zero or less jumps to the end instead of dividing by zero.
        float k = t.m_duration <= 0 ? 1 : std::min(1.f, t.m_elapsed / t.m_duration);
        float e = applyEase(t.m_ease, k);
        writeProperty(*node, t.m_property, t.m_from + (t.m_to - t.m_from) * e);
        if (k >= 1) {
            // Lands exactly on the target, whatever rounding or the easing curve left.
            writeProperty(*node, t.m_property, t.m_to);
            t.m_finished = true;
            // Moved out because the tween is erased below, before the callbacks run.
            if (t.m_onDone) done.push_back(std::move(t.m_onDone));
        }
    }
    std::erase_if(m_tweens, [](auto& t) { return t->finished(); });
    // Callbacks run after the pass, so they may start or kill tweens safely.
    for (auto& f : done) f();
}

} // namespace pw
