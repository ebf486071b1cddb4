// SPDX-License-Identifier: MIT
#include "scene/trash.h"

#include "catalogue/resource_paths.h"
#include "platform/screen/binder_impl.h"
#include "scene/scene_controller.h"

// Drives the delete area of the scene: its collider reports overlaps, which switch the tint and
// tell the editor whether a release would delete. SetObject must name the grabbed node before an
// overlap begins, or that overlap is ignored. Each onShow starts again disarmed with a new pulse.
void Trash::awake() {
    if (pw::BoxCollider* c = node()->collider()) {
        c->trigger = true;
        c->onOverlapBegin = [this](pw::Node& other) { OnOverlapBegin(other); };
        c->onOverlapEnd = [this](pw::Node& other) { OnOverlapEnd(other); };
    }
    Tint(kDisarmed);
}

void Trash::onShow() {
    bAnimationPaused = false;
    Tint(kDisarmed);
    startRoutine(Pulse());
}

void Trash::teardown() {
    SC_Controller = nullptr;
    resources().unloadUnused();
}

void Trash::Tint(const char* sColor) {
    C_Area = HtmlColorOr(sColor);
    if (node()->picture()) node()->picture()->tint = C_Area;
}

void Trash::SetObject(const pw::NodeRef& grabbed) {
    m_object = grabbed;
    // An empty reference clears the name too, so node and name stay in step.
    pw::Node* n = grabbed.get();
    SetObjectName(n ? n->name() : std::string());
}

void Trash::OnOverlapBegin(pw::Node& other) {
    if (!m_object || m_object.get() != &other) return;
    bAnimationPaused = true;
    Tint(kArmed);
    if (SC_Controller) SC_Controller->DeleteIcon(true);
}

void Trash::OnOverlapEnd(pw::Node&) {
    Tint(kDisarmed);
    if (SC_Controller) SC_Controller->DeleteIcon(false);
}

pw::Routine Trash::Pulse() {
    // The can breathes (one second up and down) while the area is shown, until it is armed.
    float t = 0;
    while (node()->activeInHierarchy() && !bAnimationPaused) {
        co_await pw::NextFrame{};
        t += clock().now().gameDelta;
        // The phase is the fraction of the running second: at 0.25 the scale is 1.03, at 0.5 it
        // peaks at 1.06, and at 0.75 it is back to 1.03.
        float phase = t - float(int(t));
        float k = 1.f + 0.06f * (phase < 0.5f ? phase * 2 : (1 - phase) * 2);
        if (GO_TrashCan) GO_TrashCan->setLocalScale({k, k, 1});
    }
}

void Trash::Bind(pw::Binder<Trash>& b) {
    BIND_CONTROLLER(b, SC_Controller);
    BIND_OPTIONAL_NODE(b, GO_TrashCan);
}
