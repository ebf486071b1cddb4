// SPDX-License-Identifier: MIT
// Kept apart: Xlib's macros (Status, None, True) must not meet the engine's names.
#include "platform/engine/window_manager_state.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if POMWICK_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pw {

// Asks the X server for the window's _NET_WM_STATE property and searches its list of atoms for the
// full-screen one. A null window, a window not on X11 or a failed read gives nullopt, which keeps
// "unknown" apart from "not full screen".
std::optional<bool> managerFullscreen(SDL_Window* w) {
#if POMWICK_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    Display* d = info.info.x11.display;
    Atom state = XInternAtom(d, "_NET_WM_STATE", True), fs = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    if (state == None || fs == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, info.info.x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    bool on = false;
    // Xlib hands format 32 items over as longs, so the cast to Atom holds on 64-bit systems too.
    // An absent property leaves type None and counts as not full screen.
    if (data && type == XA_ATOM && format == 32) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) on = on || atoms[i] == fs;
    }
    if (data) XFree(data);
    return on;
#else
    (void)w;
    return std::nullopt;
#endif
}

} // namespace pw
