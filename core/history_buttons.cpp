// SPDX-License-Identifier: MIT
#include "core/history_buttons.h"

#include "platform/node/node.h"

namespace {
// Fades a button through its picture's tint alpha alone, so it still takes taps; a missing node or
// picture is skipped.
constexpr float kUnusableAlpha = 0.45f;
}

void ShowHistoryButtons(const pw::NodeRef& undo, const pw::NodeRef& redo, bool bCanUndo, bool bCanRedo) {
    for (auto [button, usable] : {std::pair{&undo, bCanUndo}, std::pair{&redo, bCanRedo}})
        if (pw::Node* n = button->get(); n && n->picture()) n->picture()->tint.a = usable ? 1.f : kUnusableAlpha;
}
