// SPDX-License-Identifier: MIT
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/widgets.h"

namespace pw {

void Input::pointerDown(Vec2 px) { m_events.push_back({Event::Down, px, {}}); }
void Input::pointerMove(Vec2 px) { m_events.push_back({Event::Move, px, {}}); }
void Input::pointerUp(Vec2 px) { m_events.push_back({Event::Up, px, {}}); }

Node* Input::hitTest(const std::vector<HitItem>& hits, Vec2 px) const {
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        if (!it->screen.contains(px) || !it->clip.contains(px)) continue;
        // Entries whose node is gone, inactive or awaiting destruction are passed over and the
        // search goes on below them. A live node outside the modal root ends the search with null,
        // so a press never falls through it to something lower.
        if (Node* n = it->node.get())
            if (n->activeInHierarchy() && !n->pendingDestroy()) return underModal(n) ? n : nullptr;
    }
    return nullptr;
}

// With no modal root, or once its node is gone, everything may be pressed; otherwise the node must
// be the root or one of its descendants.
bool Input::underModal(const Node* n) const {
    const Node* modal = m_modal.get();
    if (!modal) return true;
    for (; n; n = n->parent())
        if (n == modal) return true;
    return false;
}

PointerEvent Input::event(Vec2 px) const {
    PointerEvent e;
    e.screen = px;
    e.world = m_camera.toWorld(px);
    // The delta runs from m_lastWorld, so callers must update that only after building the event.
    e.delta = e.world - m_lastWorld;
    return e;
}

void Input::focus(Node* field) {
    // Focusing the field that already has focus does nothing, so its onEndEdit does not fire and
    // its selection stays.
    if (field == m_focus.get()) return;
    // The old field is finished even if the new one is null or not interactable, in which case
    // nothing has focus afterwards.
    unfocus();
    if (!field || !field->inputField() || !field->inputField()->interactable) return;
    InputField& in = *field->inputField();
    in.focused = true;
    in.allSelected = in.selectAllOnFocus && !in.text.empty();
    m_focus = field->ref();
    refreshField(*field);
}

void Input::unfocus() {
    Node* f = m_focus.get();
    // Cleared before onEndEdit runs, so that callback finds no focused field. Unfinished
    // composition is dropped, and the callback gets the committed text alone.
    m_focus = {};
    if (!f || !f->inputField()) return;
    InputField& in = *f->inputField();
    in.focused = false;
    in.allSelected = false;
    in.composition.clear();
    refreshField(*f);
    if (in.onEndEdit) in.onEndEdit(in.text);
}

void Input::down(const std::vector<HitItem>& hits, Vec2 px) {
    m_pointer = m_downAt = px;
    m_held = true;
    m_dragging = false;
    m_clickTarget = m_downTarget = m_dragTarget = {};
    Node* hit = hitTest(hits, px);
    m_pressed = hit ? hit->ref() : NodeRef{};
    for (Node* n = hit; n; n = n->parent()) {
        bool clickable = (n->button() && n->button()->interactable) || (n->inputField() && n->inputField()->interactable) ||
                         (n->slider() && n->slider()->interactable) || (n->dropdown() && n->dropdown()->interactable);
        if (!m_clickTarget && clickable) m_clickTarget = n->ref();
        if (!m_downTarget && (n->handlers().onDown || n->handlers().onUp)) m_downTarget = n->ref();
        if (!m_dragTarget && (n->scrollView() || (n->slider() && n->slider()->interactable) || n->handlers().onDrag || n->handlers().onBeginDrag))
            m_dragTarget = n->ref();
    }
    m_lastWorld = m_camera.toWorld(px);
    if (Node* f = m_focus.get(); f && m_clickTarget.get() != f) unfocus();
    if (Node* c = m_clickTarget.get()) {
        if (c->button()) c->button()->pressed = true;
        if (c->slider()) {
            Rect r = c->worldRect();
            float k = r.w > 0 ? (m_lastWorld.x - r.x) / r.w : 0;
            Slider& s = *c->slider();
            setSliderValue(*c, s.minValue + k * (s.maxValue - s.minValue), true);
        }
    }
    if (Node* d = m_dragTarget.get())
        if (d->scrollView()) {
            d->scrollView()->velocity = {};
            std::erase(m_coasting, d->ref());
        }
    if (Node* t = m_downTarget.get())
        if (t->handlers().onDown) t->handlers().onDown(event(px));
}

void Input::move(Vec2 px) {
    m_pointer = px;
    if (!m_held) return;
    Vec2 d = px - m_downAt;
    if (!m_dragging && std::sqrt(d.x * d.x + d.y * d.y) > float(m_threshold)) {
        Node* t = m_dragTarget.get();
        if (t) {
            m_dragging = true;
            // A drag cancels the pending click, except on the slider being dragged.
            if (Node* c = m_clickTarget.get()) {
                if (c->button()) c->button()->pressed = false;
                if (c != t) m_clickTarget = {};
            }
            if (t->scrollView()) t->scrollView()->dragging = true;
            if (t->handlers().onBeginDrag) t->handlers().onBeginDrag(event(px));
        }
    }
    PointerEvent e = event(px);
    if (m_dragging) {
        if (Node* t = m_dragTarget.get()) {
            if (ScrollView* sv = t->scrollView()) {
                WorldTransform w = t->world();
                Vec2 local{sv->horizontal ? e.delta.x / (w.scale.x == 0 ? 1 : w.scale.x) : 0,
                           sv->vertical ? e.delta.y / (w.scale.y == 0 ? 1 : w.scale.y) : 0};
                scrollBy(*t, local);
                m_dragMovedThisFrame = m_dragMovedThisFrame + local;
                sv->velocity = m_dragMovedThisFrame * (1 / m_frameSeconds);
            } else if (t->slider()) {
                Rect r = t->worldRect();
                float k = r.w > 0 ? (e.world.x - r.x) / r.w : 0;
                Slider& s = *t->slider();
                setSliderValue(*t, s.minValue + k * (s.maxValue - s.minValue), true);
            }
            if (t->handlers().onDrag) t->handlers().onDrag(e);
        }
    }
    m_lastWorld = e.world;
}

void Input::up(const std::vector<HitItem>& hits, Vec2 px) {
    // A release where the last move ended must not read as a stop: it would kill the coasting.
    if (!(px == m_pointer)) move(px);
    m_held = false;
    PointerEvent e = event(px);
    if (m_dragging) {
        if (Node* t = m_dragTarget.get()) {
            if (ScrollView* sv = t->scrollView()) {
                sv->dragging = false;
                if (sv->inertia) m_coasting.push_back(t->ref());
                else sv->velocity = {};
            }
            if (t->handlers().onEndDrag) t->handlers().onEndDrag(e);
        }
    }
    if (Node* t = m_downTarget.get())
        if (t->handlers().onUp) t->handlers().onUp(e);
    Node* c = m_clickTarget.get();
    if (c && !m_dragging) {
        if (c->button()) c->button()->pressed = false;
        // A click needs the release over the pressed control.
        Node* under = hitTest(hits, px);
        bool over = false;
        for (Node* n = under; n; n = n->parent())
            if (n == c) { over = true; break; }
        if (over) {
            if (c->button() && c->button()->interactable && c->button()->onClick) c->button()->onClick();
            else if (c->inputField() && c == m_focus.get()) endFieldSelection(*c);   // a second tap: the caret
            else if (c->inputField()) focus(c);
            else if (c->dropdown() && c->dropdown()->interactable) toggleDropdown(*c);
        }
    }
    m_dragging = false;
    m_pressed = m_clickTarget = m_downTarget = m_dragTarget = {};
}

void Input::coast(const FrameTime& t) {
    for (auto it = m_coasting.begin(); it != m_coasting.end();) {
        Node* n = it->get();
        ScrollView* sv = n ? n->scrollView() : nullptr;
        if (!sv || !sv->inertia || sv->dragging) { it = m_coasting.erase(it); continue; }
        // Scroll views coast on real time, like the touch screen under the finger.
        // The speed falls by the same share each second; the way covered in this frame is that
        // fall's integral over the frame, so a fling goes as far in big frames as in small ones.
        float dt = t.realDelta;
        float left = std::pow(sv->decelerationRate, dt);
        float rate = std::log(sv->decelerationRate);
        float covered = rate < 0 ? (left - 1) / rate : dt;
        bool hitEnd = scrollBy(*n, sv->velocity * covered);
        sv->velocity = sv->velocity * left;
        if (hitEnd || std::abs(sv->velocity.x) + std::abs(sv->velocity.y) < 1) {
            sv->velocity = {};
            it = m_coasting.erase(it);
        } else {
            ++it;
        }
    }
}

void Input::wheelAt(const std::vector<HitItem>& hits, const Event& e) {
    // One notch moves about a grid cell: a third of a row of three on the portrait screen.
    constexpr float kNotch = 120;
    if (m_held) return;   // a drag in progress owns its scroll view
    for (Node* n = hitTest(hits, e.px); n; n = n->parent()) {
        ScrollView* sv = n->scrollView();
        if (!sv || !sv->content.get()) continue;
        float across = e.notches.x, down = e.notches.y;
        // Content moves against the view: turning towards oneself (y < 0) brings up what lies
        // below (content up, +y) or, on a row, what lies to the right (content left, -x).
        Vec2 world{0, 0};
        if (e.sideways || !sv->vertical) world.x = (down - across) * kNotch;
        else world = {-across * kNotch, -down * kNotch};
        if (!sv->horizontal) world.x = 0;
        if (!sv->vertical) world.y = 0;
        if (world.x == 0 && world.y == 0) continue;   // this view cannot go that way: the next one may
        WorldTransform w = n->world();
        Vec2 local{world.x / (w.scale.x == 0 ? 1 : w.scale.x), world.y / (w.scale.y == 0 ? 1 : w.scale.y)};
        sv->velocity = {};
        std::erase(m_coasting, n->ref());
        scrollBy(*n, local);
        return;
    }
    // Nothing under the pointer scrolls: left for a window that turns pages instead. A sideways
    // turn (Shift) counts as the same turn across.
    if (e.sideways) m_wheelLeftOver.x += e.notches.y - e.notches.x;
    else m_wheelLeftOver = {m_wheelLeftOver.x + e.notches.x, m_wheelLeftOver.y + e.notches.y};
}

namespace {
struct Place {
    Node* node;
    Rect rect;   // pixels
    Vec2 centre() const { return {rect.x + rect.w / 2, rect.y + rect.h / 2}; }
};

bool inside(const Node* n, const Node* ancestor) {
    for (; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}
} // namespace

std::vector<Node*> Input::focusable(const std::vector<HitItem>& hits) const {
    // A button counts when a tap at its centre would reach it: shown, interactable, and not
    // under a window's background or outside a modal layer.
    std::vector<Place> places;
    for (const HitItem& h : hits) {
        Node* n = h.node.get();
        if (!n || !n->button() || !n->button()->interactable || !n->button()->onClick || !n->activeInHierarchy()) continue;
        Place p{n, h.screen};
        Node* top = hitTest(hits, p.centre());
        if (!top || !inside(top, n)) continue;
        if (std::none_of(places.begin(), places.end(), [&](const Place& q) { return q.node == n; })) places.push_back(p);
    }
    // Reading order: rows top to bottom (a row is within a third of a button's height), then
    // left to right.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        float band = std::max(8.f, std::min(a.rect.h, b.rect.h) / 3);
        if (std::abs(a.centre().y - b.centre().y) > band) return a.centre().y < b.centre().y;
        return a.centre().x < b.centre().x;
    });
    std::vector<Node*> out;
    for (const Place& p : places) out.push_back(p.node);
    return out;
}

void Input::moveFocusAmong(const std::vector<HitItem>& hits, FocusMove m) {
    std::vector<Node*> all = focusable(hits);
    m_keyFocusShown = true;
    if (all.empty()) {
        m_keyFocus = {};
        return;
    }
    Node* current = m_keyFocus.get();
    auto at = std::find(all.begin(), all.end(), current);
    if (at == all.end()) {
        // Nothing focused yet, or its button went (a window closed): start at the first.
        m_keyFocus = (m == FocusMove::Previous ? all.back() : all.front())->ref();
        return;
    }
    if (m == FocusMove::Next || m == FocusMove::Previous) {
        std::ptrdiff_t i = at - all.begin(), n = std::ptrdiff_t(all.size());
        i = (i + (m == FocusMove::Next ? 1 : n - 1)) % n;
        m_keyFocus = all[std::size_t(i)]->ref();
        return;
    }
    auto centreOf = [&](Node* n) {
        for (const HitItem& h : hits)
            if (h.node.get() == n) return Vec2{h.screen.x + h.screen.w / 2, h.screen.y + h.screen.h / 2};
        return Vec2{};
    };
    Vec2 from = centreOf(current);
    Vec2 dir = m == FocusMove::Left ? Vec2{-1, 0} : m == FocusMove::Right ? Vec2{1, 0} : m == FocusMove::Up ? Vec2{0, -1} : Vec2{0, 1};
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* n : all) {
        if (n == current) continue;
        Vec2 d = centreOf(n) - from;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;   // not that way
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * across;   // straight ahead before the diagonal
        if (!best || score < bestScore) best = n, bestScore = score;
    }
    if (best) m_keyFocus = best->ref();
}

Node* Input::keyboardFocus() const {
    if (!m_keyFocusShown) return nullptr;
    Node* n = m_keyFocus.get();
    if (!n || !n->activeInHierarchy() || n->pendingDestroy() || !underModal(n)) return nullptr;
    return n;
}

void Input::process(const std::vector<HitItem>& hits, const Camera& cam, const FrameTime& t) {
    m_camera = cam;
    m_back = false;
    m_backFromKeyboard = false;
    m_wheelLeftOver = {0, 0};
    m_dragMovedThisFrame = {0, 0};
    // The events waiting now came in over the last frame's real time.
    if (t.realDelta > 0) m_frameSeconds = t.realDelta;
    // One press or release per frame, so handlers see the frame between them, as on a device.
    bool pressedThisFrame = false;
    while (!m_events.empty()) {
        Event e = m_events.front();
        if ((e.kind == Event::Down || e.kind == Event::Up) && pressedThisFrame) break;
        m_events.pop_front();
        switch (e.kind) {
        case Event::Down: m_keyFocusShown = false; down(hits, e.px); pressedThisFrame = true; break;
        case Event::Move: move(e.px); break;
        case Event::Up: up(hits, e.px); pressedThisFrame = true; break;
        case Event::Back: m_back = true; break;
        case Event::Escape: m_back = m_backFromKeyboard = true; break;
        case Event::Text: if (Node* f = m_focus.get()) { f->inputField()->composition.clear(); typeIntoField(*f, e.text); } break;
        case Event::Compose: if (Node* f = m_focus.get()) composeInField(*f, e.text); break;
        case Event::Backspace: if (Node* f = m_focus.get()) backspaceField(*f); break;
        case Event::Enter: unfocus(); break;
        case Event::Wheel: wheelAt(hits, e); break;
        case Event::Focus: moveFocusAmong(hits, e.focusMove); break;
        case Event::Press: {
            // Only a button that could be tapped now: a window may have covered it since.
            std::vector<Node*> all = focusable(hits);
            Node* f = keyboardFocus();
            if (f && std::find(all.begin(), all.end(), f) != all.end()) f->button()->onClick();
            break;
        }
        }
    }
    coast(t);
}

} // namespace pw
