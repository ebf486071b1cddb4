// SPDX-License-Identifier: MIT
#include "platform/render/sdl_handles.h"

#include <SDL.h>

namespace pw {

// Hands each owned SDL object back through the SDL call matching its pointer type.
void SdlDeleter::operator()(SDL_Window* w) const { if (w) SDL_DestroyWindow(w); }
// Destroys the renderer's remaining textures too, so their handles must go first.
void SdlDeleter::operator()(SDL_Renderer* r) const { if (r) SDL_DestroyRenderer(r); }
void SdlDeleter::operator()(SDL_Surface* s) const { if (s) SDL_FreeSurface(s); }
void SdlDeleter::operator()(SDL_Texture* t) const { if (t) SDL_DestroyTexture(t); }

} // namespace pw
