// SPDX-License-Identifier: MIT
#pragma once
// The trash area: arms deletion while the grabbed node overlaps it and disarms it when an
// overlap ends. Its can gently pulses while shown; arming pauses the pulse.

#include <string>

#include "platform/base/color.h"
#include "platform/node/node_ref.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SceneController;

class Trash final : public pw::Controller {
public:
    SceneController* SC_Controller = nullptr;
    pw::Color C_Area;
    std::string sObjectName;
    pw::NodeRef GO_TrashCan;   // the pulsing can inside the area
    bool bAnimationPaused = false;

    static constexpr const char* kDisarmed = "#781919C8";
    static constexpr const char* kArmed = "#DC3232C8";

    void awake() override;
    void onShow() override;
    void teardown() override;
    void SetObjectName(const std::string& sParam) { sObjectName = sParam; }
    /// The grabbed node (empty between presses); only its own overlap arms the trash, not that
    /// of another node of the same name.
    void SetObject(const pw::NodeRef& grabbed);
    void OnOverlapBegin(pw::Node& other);
    void OnOverlapEnd(pw::Node& other);

    static void Bind(pw::Binder<Trash>& b);

private:
    void Tint(const char* sColor);
    pw::NodeRef m_object;
    pw::Routine Pulse();
};
