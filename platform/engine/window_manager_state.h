// SPDX-License-Identifier: MIT
#pragma once
// What the window manager says of a window, where SDL does not follow it: on X11 the manager's
// own full-screen key or menu changes _NET_WM_STATE without SDL noticing.

#include <optional>

struct SDL_Window;

namespace pw {

/// Whether the manager shows the window full screen; nothing when it cannot say (not X11).
std::optional<bool> managerFullscreen(SDL_Window* window);

} // namespace pw
