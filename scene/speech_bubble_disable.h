// SPDX-License-Identifier: MIT
#pragma once
// On a speech bubble: closes its text field again once typing is over (bound to the field's
// end of edit in the bubble template).

#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SpeechBubbleDisable final : public pw::Controller {
public:
    pw::NodeRef IF_SpeechBubble;
    void DisableSpeechBubble();
    static void Bind(pw::Binder<SpeechBubbleDisable>& b);
};
