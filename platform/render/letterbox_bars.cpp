// SPDX-License-Identifier: MIT
// The letterbox bars: on a window of another shape, the screen's own background blurred around it.
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/image/soft_blur.h"
#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

namespace {

/// The first shown picture, in drawing order, that covers the whole reference screen: the
/// screen's own background.
Node* screenBackground(Node& n, Rect world) {
    if (!n.activeSelf() || n.pendingDestroy()) return nullptr;
    const Picture* p = n.picture();
    if (p && p->sprite && p->tint.a > 0.99f) {
        Rect r = n.worldRect();
        if (r.x <= world.x + 1 && r.y <= world.y + 1 && r.x + r.w >= world.x + world.w - 1 &&
            r.y + r.h >= world.y + world.h - 1)
            return &n;
    }
    for (std::size_t i = 0; i < n.childCount(); ++i)
        if (Node* b = screenBackground(*n.child(i), world)) return b;
    return nullptr;
}

/// Pictures drawn larger than the reference screen (a window's dimming backdrop), in drawing order.
void collectOverlays(Node& n, Rect world, std::vector<Node*>& out) {
    if (!n.activeSelf() || n.pendingDestroy()) return;
    const Picture* p = n.picture();
    if (p && p->sprite && p->tint.a > 0) {
        Rect r = n.worldRect();
        if (r.w > world.w + 1 || r.h > world.h + 1) out.push_back(&n);
    }
    for (std::size_t i = 0; i < n.childCount(); ++i) collectOverlays(*n.child(i), world, out);
}

/// The part of the world the screen shows.
Rect shownWorld(const Camera& cam) {
    return {cam.centre.x - cam.worldSize.x / 2, cam.centre.y - cam.worldSize.y / 2, cam.worldSize.x, cam.worldSize.y};
}

/// The camera enlarged about the target's centre until the screen covers the whole target.
Camera coverCamera(const Camera& cam, Rect target) {
    const Rect& v = cam.viewport;
    float f = std::max(target.w / v.w, target.h / v.h);
    Camera cover = cam;
    cover.viewport = {(target.w - v.w * f) / 2, (target.h - v.h * f) / 2, v.w * f, v.h * f};
    return cover;
}

} // namespace

void Renderer::recordOverlaysInBars(const std::vector<Node*>& roots, const Camera& cam) {
    // A window's backdrop dims the whole window, bars included, as it would on a phone.
    Rect target{0, 0, float(m_width), float(m_height)};
    const Rect& v = cam.viewport;
    if (v.w >= target.w - 0.5f && v.h >= target.h - 0.5f) return;
    const Rect world = shownWorld(cam);
    std::vector<Node*> overlays;
    for (Node* r : roots)
        if (r) collectOverlays(*r, world, overlays);
    if (overlays.empty()) return;
    // Whole pixels exactly outside the screen's own (its clip rounds the same way), so no
    // column is dimmed twice.
    SDL_Rect in = toSdl(v);
    const Rect bars[] = {{0, 0, float(in.x), target.h},
                         {float(in.x + in.w), 0, target.w - float(in.x + in.w), target.h},
                         {0, 0, target.w, float(in.y)},
                         {0, float(in.y + in.h), target.w, target.h - float(in.y + in.h)}};
    // Enlarged like the bars' background, so the overlay reaches the window's edges.
    const Camera cover = coverCamera(cam, target);
    for (Node* n : overlays) {
        std::vector<DrawItem> parts;
        for (const Rect& bar : bars)
            if (!bar.empty()) parts.push_back({n, 0, bar, false});
        record(drawnKey(*n, kOverlayPart), parts, cover);
    }
}

void Renderer::recordBars(const std::vector<Node*>& roots, const Camera& cam) {
    // On a window of another shape the screen sits between bars; rather than black, they show the
    // screen's own background enlarged to cover the window, veiled so the screen stands out.
    Rect target{0, 0, float(m_width), float(m_height)};
    if (cam.viewport.w >= target.w - 0.5f && cam.viewport.h >= target.h - 0.5f) return;
    const Rect world = shownWorld(cam);
    Node* bg = nullptr;
    for (Node* r : roots)
        if (r && (bg = screenBackground(*r, world))) break;
    if (!bg) return;
    const Camera cover = coverCamera(cam, target);
    DrawCommand c;
    if (TextureUse blurred = blurredBars(*bg, cover); blurred.texture) {
        c.texture = blurred;
        c.src = c.dst = c.clip = {0, 0, m_width, m_height};
        m_current.add(drawnKey(*bg, kBarsPart), c);
    } else {
        record(drawnKey(*bg, kBarsPart), {{bg, 0, target, false}}, cover);
    }
    DrawCommand veil;
    veil.kind = DrawCommand::Kind::Fill;
    veil.dst = veil.clip = {0, 0, m_width, m_height};
    veil.a = 120;
    m_current.add(kVeilKey, veil);
}

Renderer::TextureUse Renderer::blurredBars(Node& background, const Camera& cover) {
    const Picture* p = background.picture();
    if (!p || !p->sprite || !p->sprite->texture) return {};
    const Sprite& s = *p->sprite;
    auto key = std::make_tuple(s.texture->id, s.x, s.y, s.w, s.h, packedTint(p->tint), m_width, m_height);
    if (m_bars && key == m_barsKey) return {m_bars.get(), m_barsSerial};
    m_bars.reset();
    // Drawn at a quarter of the window's size, blurred there on the processor and stretched back
    // with bilinear filtering: the renderer's own stretching of a small picture is blocky in
    // software. Made once per picture and window size, so its few milliseconds do not recur.
    const int w = std::max(1, m_width / 4), h = std::max(1, m_height / 4);
    SdlTexture small(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!small) return {};
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer.get());
    SDL_SetRenderTarget(m_renderer.get(), small.get());
    SDL_SetRenderDrawColor(m_renderer.get(), 255, 255, 255, 255);
    SDL_RenderClear(m_renderer.get());
    Camera quarter = cover;
    quarter.viewport = {cover.viewport.x / 4, cover.viewport.y / 4, cover.viewport.w / 4, cover.viewport.h / 4};
    std::vector<DrawCommand> drawn;
    drawItem({&background, 0, {0, 0, float(w), float(h)}, false}, quarter, drawn);
    makePendingCopies();
    for (const DrawCommand& c : drawn) execute(c, c.clip);
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    Image pixels(w, h);
    const bool read = SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.rgba.data(), w * 4) == 0;
    SDL_SetRenderTarget(m_renderer.get(), previous);
    if (!read) return {};
    // About a fortieth of the window's width at full size: the shapes stay recognisable as soft
    // colour, their outlines and small marks are gone.
    const int radius = std::max(1, std::max(w, h) / 40);
    SdlTexture full = uploadImage(m_renderer.get(), resizedBilinear(blurred(pixels, radius), m_width, m_height), m_software);
    if (!full) return {};
    SDL_SetTextureBlendMode(full.get(), SDL_BLENDMODE_NONE);
    m_bars = std::move(full);
    m_barsKey = key;
    m_barsSerial = ++m_nextSerial;
    return {m_bars.get(), m_barsSerial};
}

} // namespace pw
