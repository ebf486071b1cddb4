// SPDX-License-Identifier: MIT
#pragma once
// A message the system shows in a window of its own, for when the game cannot start its own
// window (the game is already open on the same saved data).

#include <string>

namespace pw {

/// Shows an error message box and waits until it is closed; false when there is no display.
/// The box is drawn with the system's own fonts: where those may not cover `text`'s script (SDL's
/// X11 box uses the X server's core fonts), `plainText` (ASCII) is shown instead of garbage.
bool showErrorBox(const std::string& title, const std::string& text, const std::string& plainText);

} // namespace pw
