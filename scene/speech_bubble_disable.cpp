// SPDX-License-Identifier: MIT
#include "scene/speech_bubble_disable.h"

#include "platform/screen/binder_impl.h"

void SpeechBubbleDisable::DisableSpeechBubble() {
    if (IF_SpeechBubble && IF_SpeechBubble->inputField()) IF_SpeechBubble->inputField()->interactable = false;
}

void SpeechBubbleDisable::Bind(pw::Binder<SpeechBubbleDisable>& b) {
    BIND_NODE(b, IF_SpeechBubble);
    BIND_HANDLER(b, DisableSpeechBubble);
}
