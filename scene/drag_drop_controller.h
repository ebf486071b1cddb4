// SPDX-License-Identifier: MIT
#pragma once
// The one handler behind every placed node's pointer events: a press grabs the placed object
// whose touch box the point query finds under the finger (by the collider's id, never by a
// name), a drag moves it by the finger's movement, and the release leaves it, deletes it over
// the trash area, or opens a tapped bubble for typing.

#include <cstdint>
#include <vector>

#include "platform/base/vec.h"
#include "platform/node/node_ref.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SceneController;
class Singleton;
class Trash;

class DragDropController final : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    SceneController* SC_Controller = nullptr;
    pw::Vec2 prevDragPos;
    pw::NodeRef icon;                     // the grabbed node; empty between presses
    pw::Vec3 resPos;
    std::vector<std::uint64_t> R_Hit;     // owners found by the last press's point query
    Trash* T_Trash = nullptr;
    bool bSpeechBubbleMove = false;       // a drag began since the last press

    void start() override;
    void teardown() override;

    void OnPointerDown();
    void OnDragBegin();
    void OnDrag();
    void OnPointerUp();
    /// The pointer in world coordinates of the main camera (z 0).
    pw::Vec3 getScreenPosition();

    static void Bind(pw::Binder<DragDropController>& b);

private:
    bool Blocked() const;
};
