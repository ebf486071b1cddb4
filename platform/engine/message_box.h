#pragma once
// A message the system shows in a window of its own, for when the game cannot start its own
// window (the game is already open on the same saved data).

#include <string>

namespace pw {

/// Shows an error message box and waits until it is closed; false when there is no display.
bool showErrorBox(const std::string& title, const std::string& text);

} // namespace pw
