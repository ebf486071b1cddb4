// SPDX-License-Identifier: MIT
#pragma once
// Owning handles for SDL's window, renderer, surfaces and textures, in the engine's CHandle
// style. The deleters are defined out of line so that headers naming these handles need only
// SDL's forward declarations and SDL stays private to the engine's modules.

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pw {

struct SdlDeleter {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Surface* s) const;
    void operator()(SDL_Texture* t) const;
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlDeleter>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlDeleter>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlDeleter>;

} // namespace pw
