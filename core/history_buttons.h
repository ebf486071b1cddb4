// SPDX-License-Identifier: MIT
#pragma once
// The undo and redo buttons both editors put in their tool row, and what a tap on one does:
// one step of the editor's history, with the click sound, or the warning when there is none.

#include <optional>

#include "core/edit_history.h"
#include "core/sounds_controller.h"
#include "platform/node/node_ref.h"

/// A button with nothing to do is drawn faded, as the greyed tool buttons are.
void ShowHistoryButtons(const pw::NodeRef& undo, const pw::NodeRef& redo, bool bCanUndo, bool bCanRedo);

/// One step back (or forward again) of an editor's history: the state to show, or nothing, in
/// which case the warning says the tap did nothing.
template <class State>
std::optional<State> TakeHistoryStep(EditHistory<State>& history, bool bForward, SoundsController& sounds) {
    std::optional<State> step = bForward ? history.Redo() : history.Undo();
    if (step) sounds.PlayClick();
    else sounds.PlayWarning();
    return step;
}
