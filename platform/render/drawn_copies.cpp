// SPDX-License-Identifier: MIT
// Drawn-size copies for the software renderer: sprites pre-scaled and pre-tinted as they are
// drawn, made on several threads, kept within a byte budget.
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/image/soft_blur.h"
#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

namespace {

// Scales (bilinear, or averaged when much smaller) and tints a sprite's region into a copy's pixels; false when SDL could not.
bool fillCopy(const Image& img, int sx, int sy, int sw, int sh, std::uint32_t tint, void* pixels, int pitch, int w, int h) {
    // Made half the size or smaller, a picture is averaged down (a stretch would read only some
    // of its pixels, and a small figure's outlines would break into steps).
    Image shrunk;
    if (w * 2 <= sw || h * 2 <= sh) {
        shrunk = shrunkByArea(img, sx, sy, sw, sh, w, h);
        sx = sy = 0;
        sw = w;
        sh = h;
    }
    const Image& pixelsFrom = shrunk.empty() ? img : shrunk;
    // A view of the sprite's own region only: atlases are large.
    auto* origin = const_cast<std::uint8_t*>(pixelsFrom.rgba.data()) + (std::size_t(sy) * pixelsFrom.width + sx) * 4;
    SdlSurface src;
    if (SdlSurface view{SDL_CreateRGBSurfaceWithFormatFrom(origin, sw, sh, 32, pixelsFrom.width * 4, SDL_PIXELFORMAT_ABGR8888)})
        src.reset(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SdlSurface dst(SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
    if (!src || !dst) return false;
    SDL_Rect from{0, 0, sw, sh};
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
    const bool same = sw == w && sh == h;
    if ((same ? SDL_BlitSurface(src.get(), &from, dst.get(), nullptr) : SDL_SoftStretchLinear(src.get(), &from, dst.get(), nullptr)) != 0)
        return false;
    if (tint == 0xffffffffu) return true;
    // Bake the tint in: each channel times the tint's (ARGB8888 in memory: B, G, R, A).
    const Uint8 tr = Uint8(tint >> 24), tg = Uint8(tint >> 16), tb = Uint8(tint >> 8), ta = Uint8(tint);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(pixels) + std::size_t(y) * pitch;
        for (int x = 0; x < w; ++x) {
            Uint8* px = row + x * 4;
            px[0] = Uint8((px[0] * tb + 127) / 255);
            px[1] = Uint8((px[1] * tg + 127) / 255);
            px[2] = Uint8((px[2] * tr + 127) / 255);
            px[3] = Uint8((px[3] * ta + 127) / 255);
        }
    }
    return true;
}

} // namespace

Renderer::TextureUse Renderer::scaledSprite(const Sprite& s, int sx, int sy, int sw, int sh, int w, int h, Color tintColor) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || !s.texture) return {};
    const std::uint32_t tint = packedTint(tintColor);
    const DrawnCopies::Key key{s.texture->id, sx, sy, sw, sh, w, h, tint};
    if (std::optional<TextureUse> kept = m_drawnCopies.find(key, m_frame)) return *kept;
    s.texture->decodeIfPending();
    const Image& img = s.texture->image;
    if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > img.width || sy + sh > img.height) return {};
    // Streaming, so that a picture drawn in bands can read its pixels (see renderInBands); locked
    // until makePendingCopies has filled it.
    SdlTexture tex(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    CopyJob job{s.texture, sx, sy, sw, sh, tint, tex.get(), nullptr, 0, w, h};
    if (!tex || SDL_LockTexture(tex.get(), nullptr, &job.pixels, &job.pitch) != 0) return {};
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    m_copyJobs.push_back(std::move(job));
    TextureUse made{tex.get(), ++m_nextSerial};
    m_drawnCopies.keep(key, {s.texture, std::move(tex), made.serial, m_frame, std::size_t(w) * h * 4});
    return made;
}

void Renderer::makePendingCopies() {
    if (m_copyJobs.empty()) return;
    std::vector<CopyJob> jobs;
    jobs.swap(m_copyJobs);
    std::vector<char> made(jobs.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            const CopyJob& j = jobs[i];
            made[i] = fillCopy(j.source->image, j.sx, j.sy, j.sw, j.sh, j.tint, j.pixels, j.pitch, j.w, j.h);
        }
    };
    // The pixel work touches only each job's own surfaces and memory.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    {
        std::vector<std::jthread> threads;
        for (int w = 1; w < workers && std::size_t(w) < jobs.size(); ++w) threads.emplace_back(work);
        work();
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // A copy SDL could not make shows nothing rather than stale memory.
        if (!made[i])
            for (int y = 0; y < jobs[i].h; ++y) std::memset(static_cast<Uint8*>(jobs[i].pixels) + std::size_t(y) * jobs[i].pitch, 0, std::size_t(jobs[i].w) * 4);
        SDL_UnlockTexture(jobs[i].texture);
    }
}

std::optional<Renderer::TextureUse> Renderer::DrawnCopies::find(const Key& key, std::uint64_t frame) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) return std::nullopt;
    it->second.lastFrame = frame;
    return TextureUse{it->second.texture.get(), it->second.serial};
}

void Renderer::DrawnCopies::keep(const Key& key, Entry entry) {
    const std::uint64_t frame = entry.lastFrame;
    m_bytes += entry.bytes;
    m_entries[key] = std::move(entry);
    // Sprites whose size or tint animates make a copy a frame: keep the cache bounded. Copies
    // this frame uses stay: its commands are carried out after all are recorded.
    while (m_bytes > kBudgetBytes && m_entries.size() > 1) {
        auto oldest = m_entries.end();
        for (auto e = m_entries.begin(); e != m_entries.end(); ++e)
            if (e->second.lastFrame != frame && (oldest == m_entries.end() || e->second.lastFrame < oldest->second.lastFrame))
                oldest = e;
        if (oldest == m_entries.end()) break;
        m_bytes -= oldest->second.bytes;
        m_entries.erase(oldest);
    }
}

std::size_t Renderer::DrawnCopies::collectGarbage(std::uint64_t frame) {
    const std::size_t before = m_bytes;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.source.expired() || frame - it->second.lastFrame > kKeptFrames) {
            m_bytes -= it->second.bytes;
            it = m_entries.erase(it);
        } else ++it;
    }
    return before - m_bytes;
}

} // namespace pw
