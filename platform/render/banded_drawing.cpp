// SPDX-License-Identifier: MIT
// Off-screen pictures drawn on the processor in bands of rows, several workers side by side.
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

namespace {

/// A plain copy from a software texture's own pixels, as the bands draw it.
struct PlainCopy {
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    PixelRect src, dst, clip;
    Uint8 r = 255, g = 255, b = 255, a = 255;
};

// A full scene is hundreds of stacked pictures, a blend of tens of millions of pixels, often
// piled in one place: strips of rows, dealt out in turn, are blended side by side, each worker
// through surfaces of its own (a surface remembers the last blit it took part in).
constexpr int kStripRows = 16;

/// Blends the strips that are `worker`'s, of every copy, into the target; false when SDL fails.
bool drawStrips(SDL_Surface* target, const std::vector<PlainCopy>& copies, const PixelRect* only, int worker, int workers) {
    SdlSurface view(SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch, SDL_PIXELFORMAT_ARGB8888));
    if (!view) return false;
    for (const PlainCopy& c : copies) {
        PixelRect box = c.clip.intersect(c.dst);
        if (only) box = box.intersect(*only);   // plain copies: a further clip changes no pixel
        if (box.empty()) continue;
        SdlSurface src;
        for (int strip = box.y / kStripRows; strip * kStripRows < box.y + box.h; ++strip) {
            if (strip % workers != worker) continue;
            const PixelRect area = box.intersect({0, strip * kStripRows, target->w, kStripRows});
            if (area.empty()) continue;
            if (!src) {
                src.reset(SDL_CreateRGBSurfaceWithFormatFrom(c.pixels, c.w, c.h, 32, c.pitch, SDL_PIXELFORMAT_ARGB8888));
                if (!src) return false;
                SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_BLEND);
                SDL_SetSurfaceColorMod(src.get(), c.r, c.g, c.b);
                SDL_SetSurfaceAlphaMod(src.get(), c.a);
            }
            SDL_Rect clip{area.x, area.y, area.w, area.h};
            SDL_SetClipRect(view.get(), &clip);
            SDL_Rect from{c.src.x, c.src.y, c.src.w, c.src.h}, to{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
            if (SDL_BlitSurface(src.get(), &from, view.get(), &to) != 0) return false;
        }
    }
    return true;
}

} // namespace

std::optional<Image> Renderer::renderInBands(Node& root, const Camera& cam, int width, int height, Color bg,
                                             const PixelRect* only) {
    if (width <= 0 || height <= 0) return std::nullopt;
    std::vector<DrawItem> items;
    collectTree(root, cam, cam.viewport, items, false);
    std::vector<DrawCommand> commands;
    for (const DrawItem& it : items) drawItem(it, cam, commands);
    makePendingCopies();
    // Only plain copies of the renderer's own ARGB8888 pictures, the common case, are drawn here:
    // with SDL's own blitter, so every pixel comes out as the renderer would draw it. Anything
    // else (a flip, a scaled copy, a fill) leaves the picture to the renderer.
    std::vector<PlainCopy> copies;
    copies.reserve(commands.size());
    for (const DrawCommand& c : commands) {
        PlainCopy copy{nullptr, 0, 0, 0, c.src, c.dst, c.clip, c.r, c.g, c.b, c.a};
        Uint32 format = 0;
        if (c.kind != DrawCommand::Kind::Copy || c.src.w != c.dst.w || c.src.h != c.dst.h || !c.texture.texture ||
            SDL_QueryTexture(c.texture.texture, &format, nullptr, &copy.w, &copy.h) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
            return std::nullopt;
        // A software texture's pixels stay where they are; locking only tells where.
        if (SDL_LockTexture(c.texture.texture, nullptr, &copy.pixels, &copy.pitch) != 0) return std::nullopt;
        SDL_UnlockTexture(c.texture.texture);
        copies.push_back(copy);
    }
    SdlSurface target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return std::nullopt;
    SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a)));
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    std::vector<char> drawn(std::size_t(workers), 0);
    {
        std::vector<std::jthread> threads;
        for (int w = 1; w < workers; ++w)
            threads.emplace_back([&, w] { drawn[std::size_t(w)] = drawStrips(target.get(), copies, only, w, workers); });
        drawn[0] = drawStrips(target.get(), copies, only, 0, workers);
    }
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) return std::nullopt;
    Image img(width, height);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch, SDL_PIXELFORMAT_ABGR8888,
                          img.rgba.data(), width * 4) != 0)
        return std::nullopt;
    return img;
}

} // namespace pw
