// SPDX-License-Identifier: MIT
#include "scene/drag_drop_controller.h"

#include "core/singleton.h"
#include "platform/input/input.h"
#include "platform/node/node_ref.h"
#include "platform/physics/physics_world.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/services.h"
#include "scene/scene_controller.h"
#include "scene/trash.h"

// Moves one placed object at a time, held in icon from press to release. The press picks the node
// and tells the scene controller and the trash about it. The drag's begin stores the point the
// first move is measured from, so it has to come before any move. The release hands the node back
// to the scene controller and resets the state. Blocked() stops a press and the hand-over at
// release, but not the moves between.
void DragDropController::start() { S_Singleton = Singleton::instance; }

void DragDropController::teardown() {
    icon = {};
    R_Hit.clear();
    resources().unloadUnused();
}

bool DragDropController::Blocked() const {
    const Singleton* s = S_Singleton ? S_Singleton : Singleton::instance;
    return (s && (s->bShowSettingPopup || s->bShowTutorialPopup || s->bShowInfoPopup)) ||
           (SC_Controller && SC_Controller->GetSaveLoad());
}

pw::Vec3 DragDropController::getScreenPosition() {
    pw::Vec2 w = input().pointerWorld();
    return {w.x, w.y, 0};
}

void DragDropController::OnPointerDown() {
    if (Blocked()) return;
    resPos = getScreenPosition();
    R_Hit = services().physics->queryPoint(resPos.x, resPos.y);
    if (R_Hit.empty()) return;
    // The engine names the collider's node by the id the query gave; the editor's record of
    // that node says what it is. A node that shows no placed object is not grabbed.
    pw::Node* hit = services().colliderNode(R_Hit.back());
    if (!hit || !hit->activeInHierarchy() || hit->pendingDestroy()) return;
    const PlacedObject* record = SC_Controller->FindRecord(*hit);
    if (!record) return;
    icon = hit->ref();
    if (T_Trash) T_Trash->SetObject(icon);
    if (record->iCategory == SceneCategory::Avatar) SC_Controller->DragAvatarBegin(hit);
    else SC_Controller->DragBegin(hit);
}

void DragDropController::OnDragBegin() {
    bSpeechBubbleMove = true;
    pw::Vec3 p = getScreenPosition();
    prevDragPos = {p.x, p.y};
}

void DragDropController::OnDrag() {
    pw::Node* grabbed = icon.get();
    if (!grabbed) return;
    resPos = getScreenPosition();
    pw::Vec3 w = grabbed->worldPosition();
    // Adding only the pointer's movement keeps the grip point: from pointer x 10 to 13, an object
    // at 50 goes to 53. Its z is kept.
    grabbed->setWorldPosition({w.x + resPos.x - prevDragPos.x, w.y + resPos.y - prevDragPos.y, w.z});
    prevDragPos = {resPos.x, resPos.y};
}

void DragDropController::OnPointerUp() {
    if (pw::Node* grabbed = icon.get(); grabbed && !Blocked()) {
        const PlacedObject* record = SC_Controller->FindRecord(*grabbed);
        const int c = record ? record->iCategory : -1;
        // A bubble released with no drag begun counts as a tap, which DragEnd learns through
        // bEdit.
        bool bEdit = !bSpeechBubbleMove && c == SceneCategory::SpeechBubble;
        if (c == SceneCategory::Avatar) SC_Controller->DragAvatarEnd(grabbed);
        else SC_Controller->DragEnd(grabbed, bEdit);
    }
    // Cleared even when blocked or nothing was grabbed, so no later drag moves an old node and the
    // next tap is not taken for a drag.
    icon = {};
    if (T_Trash) T_Trash->SetObject({});
    bSpeechBubbleMove = false;
}

void DragDropController::Bind(pw::Binder<DragDropController>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_CONTROLLER(b, T_Trash);
}
