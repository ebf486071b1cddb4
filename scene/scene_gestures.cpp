// SPDX-License-Identifier: MIT
// Resizing and turning placed objects (two fingers, or the wheel and Shift+wheel over one), and
// the object touched last coming to the front of its category. A node's size and turn are its
// own scale and rotation, copied into its record, so what the player sees is what is saved,
// drawn in thumbnails and captured.

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "scene/scene_controller.h"

void SceneController::PutTransform(pw::Node& n, const ObjectTransform& t) {
    // The flip stays in the sign of x; the size is the same both ways.
    const float flip = n.localScale().x < 0 ? -1.f : 1.f;
    n.setLocalScale({flip * t.fScale, t.fScale, 1});
    n.setLocalRotation(t.fTurnDegrees);
}

void SceneController::OnObjectGesture(pw::Node* node, const pw::GestureEvent& g) {
    if (!node || node->pendingDestroy() || bSaveLoad || bTakingPicture) return;
    PlacedObject* record = RecordOf(*node);
    if (!record) return;
    const ObjectTransform now{.fScale = std::abs(node->localScale().y), .fTurnDegrees = node->localRotation()};
    const ObjectTransform next = now.Changed(g.scale, g.turnDegrees);
    if (next == now) return;   // at a limit already: nothing changes
    PutTransform(*node, next);
    record->transform = next;
    BringToFront(node);
    // One step per gesture, not per notch or finger move: recorded once it rests.
    bGestureResting = false;
    fGestureRest = 0;
}

void SceneController::BringToFront(pw::Node* node) {
    PlacedObject* record = node ? RecordOf(*node) : nullptr;
    if (!record) return;
    const int c = record->iCategory;
    PlacedList& list = m_scene.of(c);
    auto it = std::find_if(list.begin(), list.end(), [&](const PlacedObject& o) { return o.get() == node; });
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

SceneTransforms SceneController::GetTransforms() {
    SceneTransforms t;
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c)
        for (PlacedObject& o : m_scene.of(c)) {
            SyncFromNode(o);
            t.V_Objects[std::size_t(c)].push_back(o.transform);
        }
    return t;
}

void SceneController::ApplyTransforms(const SceneTransforms& t) {
    std::array<std::size_t, SceneTransforms::kCategoryCount> counts{};
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) counts[std::size_t(c)] = m_scene.of(c).size();
    if (!t.Fits(counts)) return;
    for (int c = 0; c < SceneCategory::kPlacedCount; ++c) {
        PlacedList& list = m_scene.of(c);
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i].transform = t.V_Objects[std::size_t(c)][i];
            if (pw::Node* n = list[i].get()) PutTransform(*n, list[i].transform);
        }
    }
}
