// SPDX-License-Identifier: MIT
#include "scene/speech_bubble_disable.h"

#include "platform/screen/binder_impl.h"
#include "platform/screen/screen_manager.h"
#include "scene/scene_controller.h"

// Locks the bubble's field, then looks up the editor below the screen root and hands it this
// bubble's node to record the text; with no editor found, the field is still locked.
void SpeechBubbleDisable::DisableSpeechBubble() {
    if (IF_SpeechBubble && IF_SpeechBubble->inputField()) IF_SpeechBubble->inputField()->interactable = false;
    // The bubble's record keeps what was typed.
    if (pw::Node* root = screens().root())
        if (auto* editor = root->behaviourBelow<SceneController>()) editor->SpeechBubbleTextEnded(*node());
}

void SpeechBubbleDisable::Bind(pw::Binder<SpeechBubbleDisable>& b) {
    BIND_NODE(b, IF_SpeechBubble);
    BIND_HANDLER(b, DisableSpeechBubble);
}
