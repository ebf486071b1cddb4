// SPDX-License-Identifier: MIT
#include "platform/engine/message_box.h"

#include <SDL.h>

#include <cstdlib>

namespace pw {
namespace {

// SDL's own X11 box draws with the X server's core fonts, which seldom cover more than Latin
// (here, Japanese came out as a row of '$' and letters even in a UTF-8 locale); on Wayland SDL
// asks the desktop's dialog tool, which draws any script.
bool drawsAnyScript() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland;
}

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

bool showErrorBox(const std::string& title, const std::string& text, const std::string& plainText) {
    const std::string& shown = isAscii(text) || drawsAnyScript() ? text : plainText;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), shown.c_str(), nullptr) == 0;
}

} // namespace pw
