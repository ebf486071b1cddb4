// SPDX-License-Identifier: MIT
#pragma once
// The loading screen between the menu and the editors: pictures by destination and the
// progress bar that eases toward the load's progress, then to full, before the screen changes.

#include <memory>

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"
#include "platform/screen/resources.h"

class Singleton;

/// One frame of the bar's easing: returns the bar's new value and updates the accumulator t.
/// `allow` is set when the bar reached 1 with the load ready.
float LoadingBarStep(float v, float p, float& t, float gameDelta, bool& allow);

class LoadingController final : public pw::Controller {
public:
    Singleton* S_Singleton = nullptr;
    pw::NodeRef Img_Background;
    pw::NodeRef Img_Loading;
    pw::NodeRef Img_SliderBackgournd;
    pw::NodeRef Img_SliderFill;
    pw::NodeRef Sli_Loading;
    std::shared_ptr<const pw::Atlas> SA_UI;

    void start() override;
    void teardown() override;

    static void Bind(pw::Binder<LoadingController>& b) {
        BIND_NODE(b, Img_Background);
        BIND_NODE(b, Img_Loading);
        BIND_NODE(b, Img_SliderBackgournd);
        BIND_NODE(b, Img_SliderFill);
        BIND_NODE(b, Sli_Loading);
        BIND_ATLAS(b, SA_UI);
    }

private:
    pw::Routine LoadingRoutine();
};
