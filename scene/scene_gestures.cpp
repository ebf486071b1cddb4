// SPDX-License-Identifier: MIT
// Resizing and turning placed objects (two fingers, or the wheel and Shift+wheel over one), and
// the object touched last coming to the front of its category. A node's size and turn are its
// own scale and rotation, so what the player sees is what is saved, drawn and captured.

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "scene/scene_controller.h"

namespace {

ObjectTransform TransformOf(const pw::Node& n) {
    return {.fScale = std::abs(n.localScale().y), .fTurnDegrees = n.localRotation()};
}

void PutTransform(pw::Node& n, const ObjectTransform& t) {
    // The flip stays in the sign of x; the size is the same both ways.
    const float flip = n.localScale().x < 0 ? -1.f : 1.f;
    n.setLocalScale({flip * t.fScale, t.fScale, 1});
    n.setLocalRotation(t.fTurnDegrees);
}

} // namespace

void SceneController::OnObjectGesture(pw::Node* node, const pw::GestureEvent& g) {
    if (!node || node->pendingDestroy() || bSaveLoad || bTakingPicture) return;
    const int c = CategoryOfNode(*node);
    if (c < 0) return;
    const ObjectTransform now = TransformOf(*node);
    const ObjectTransform next = now.Changed(g.scale, g.turnDegrees);
    if (next == now) return;   // at a limit already: nothing changes
    PutTransform(*node, next);
    BringToFront(node);
    // One step per gesture, not per notch or finger move: recorded once it rests.
    bGestureResting = false;
    fGestureRest = 0;
}

void SceneController::BringToFront(pw::Node* node) {
    const int c = node ? CategoryOfNode(*node) : -1;
    if (c < 0) return;
    PlacedList& list = L_Placed[std::size_t(c)];
    auto it = std::find_if(list.begin(), list.end(), [&](const PlacedNode& p) { return p.get() == node; });
    if (it == list.end()) return;
    std::rotate(it, it + 1, list.end());
    node->setAsLastSibling();
    if (c == SceneCategory::Avatar) ChangeAvatarName();
    else Rename(c);
}

void SceneController::RestGesture(float fRealDelta) {
    if (bGestureResting) return;
    // A wheel turns in notches and fingers move in small steps: the gesture has ended once
    // nothing moved it for a moment and no finger holds it.
    fGestureRest += fRealDelta;
    if (fGestureRest < kGestureRestSeconds || input().pointerHeld()) return;
    bGestureResting = true;
    RecordStep();
}

SceneTransforms SceneController::GetTransforms() const {
    SceneTransforms t;
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c)
        for (const PlacedNode& p : L_Placed[std::size_t(c)])
            t.V_Objects[std::size_t(c)].push_back(p.get() ? TransformOf(*p.get()) : ObjectTransform{});
    return t;
}

std::array<std::size_t, SceneTransforms::kCategoryCount> SceneController::PlacedCounts() const {
    std::array<std::size_t, SceneTransforms::kCategoryCount> n{};
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) n[std::size_t(c)] = L_Placed[std::size_t(c)].size();
    return n;
}

void SceneController::ApplyTransforms(const SceneTransforms& t) {
    if (!t.Fits(PlacedCounts())) return;
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) {
        const PlacedList& list = L_Placed[std::size_t(c)];
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pw::Node* n = list[i].get()) PutTransform(*n, t.V_Objects[std::size_t(c)][i]);
    }
}
