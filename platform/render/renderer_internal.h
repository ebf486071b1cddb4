// SPDX-License-Identifier: MIT
#pragma once
// Small pieces the renderer's own files share; nothing outside platform/render includes this.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/image/image.h"
#include "platform/node/node.h"
#include "platform/render/camera.h"
#include "platform/render/sdl_handles.h"

namespace pw::render_internal {

/// Whole pixels covering a rectangle; its far edges round to the nearest pixel.
inline SDL_Rect toSdl(const Rect& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::floor(r.x + r.w + 0.5f)), y1 = int(std::floor(r.y + r.h + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline Uint8 channel(float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

/// A tint as one number, R in the high byte: white is 0xffffffff.
inline std::uint32_t packedTint(Color c) {
    return (std::uint32_t(channel(c.r)) << 24) | (std::uint32_t(channel(c.g)) << 16) | (std::uint32_t(channel(c.b)) << 8) |
           channel(c.a);
}

/// Screen rectangle of a world rectangle (y flips).
inline Rect screenRect(const Camera& cam, Rect world) {
    Vec2 a = cam.toScreen({world.x, world.y + world.h});
    Vec2 b = cam.toScreen({world.x + world.w, world.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

/// A texture of the picture in the layout the renderer blends fastest; nothing when SDL fails.
SdlTexture uploadImage(SDL_Renderer* r, const Image& img, bool software);

// Keys of drawn things: a node's address with what of it is drawn in the low bits (nodes are
// aligned far beyond 8 bytes).
enum DrawnPart : std::uint64_t { kPicturePart = 0, kLabelPart = 1, kBarsPart = 2, kOverlayPart = 3, kVeilKey = 4 };
inline std::uint64_t drawnKey(const Node& n, DrawnPart part) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(&n)) | part; }

} // namespace pw::render_internal
