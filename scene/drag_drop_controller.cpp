// SPDX-License-Identifier: MIT
#include "scene/drag_drop_controller.h"

#include "core/singleton.h"
#include "platform/input/input.h"
#include "platform/node/node_ref.h"
#include "platform/physics/physics_world.h"
#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "scene/scene_controller.h"
#include "scene/trash.h"

void DragDropController::start() { S_Singleton = Singleton::instance; }

void DragDropController::teardown() {
    icon = {};
    R_Hit.clear();
    resources().unloadUnused();
}

bool DragDropController::IsAvatarName(const std::string& s) {
    return s.size() >= 12 && s.compare(0, 12, "Image_Avatar") == 0;
}

bool DragDropController::Blocked() const {
    const Singleton* s = S_Singleton ? S_Singleton : Singleton::instance;
    return (s && (s->bShowSettingPopup || s->bShowTutorialPopup || s->bShowInfoPopup)) ||
           (SC_Controller && SC_Controller->bSaveLoad);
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
    // The physics world names the collider's node by its key.
    pw::Node* hit = nullptr;
    screens().root()->visit([&](pw::Node& n) {
        if (!hit && n.ref().key() == R_Hit.back()) hit = &n;
    });
    if (!hit) return;
    // The shown node of that name (the collider's node is normally that node itself).
    pw::Node* found = nullptr;
    std::string wanted = hit->name();
    screens().root()->visit([&](pw::Node& n) {
        if (!found && n.name() == wanted && n.activeInHierarchy() && !n.pendingDestroy()) found = &n;
    });
    if (!found) return;
    icon = found->ref();
    if (T_Trash) T_Trash->SetObjectName(found->name());
    if (IsAvatarName(found->name())) SC_Controller->DragAvatarBegin(found);
    else SC_Controller->DragBegin(found);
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
    grabbed->setWorldPosition({w.x + resPos.x - prevDragPos.x, w.y + resPos.y - prevDragPos.y, w.z});
    prevDragPos = {resPos.x, resPos.y};
}

void DragDropController::OnPointerUp() {
    if (pw::Node* grabbed = icon.get(); grabbed && !Blocked()) {
        bool bEdit = !bSpeechBubbleMove && grabbed->name().find("Image_SpeechBubble") != std::string::npos;
        if (IsAvatarName(grabbed->name())) SC_Controller->DragAvatarEnd(grabbed);
        else SC_Controller->DragEnd(grabbed, bEdit);
    }
    icon = {};
    if (T_Trash) T_Trash->SetObjectName("");
    bSpeechBubbleMove = false;
}

void DragDropController::Bind(pw::Binder<DragDropController>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_CONTROLLER(b, T_Trash);
}
