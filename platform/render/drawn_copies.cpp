// Drawn-size copies for the software renderer: sprites pre-scaled and pre-tinted as they are
// drawn, kept within a byte budget.
#include "platform/render/renderer.h"

#include <SDL.h>

#include <cstring>

#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

namespace {

// Each channel times the tint's (ARGB8888 in memory: B, G, R, A).
void bakeTint(SDL_Surface* s, int w, int h, std::uint32_t tint) {
    const Uint8 tr = Uint8(tint >> 24), tg = Uint8(tint >> 16), tb = Uint8(tint >> 8), ta = Uint8(tint);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            Uint8* px = row + x * 4;
            px[0] = Uint8((px[0] * tb + 127) / 255);
            px[1] = Uint8((px[1] * tg + 127) / 255);
            px[2] = Uint8((px[2] * tr + 127) / 255);
            px[3] = Uint8((px[3] * ta + 127) / 255);
        }
    }
    SDL_UnlockSurface(s);
}

/// The region sx, sy, sw x sh of the picture stretched to w x h and tinted; nothing when SDL fails.
SdlTexture drawnCopy(SDL_Renderer* r, const Image& img, int sx, int sy, int sw, int sh, int w, int h, std::uint32_t tint) {
    // A view of the sprite's own region only: atlases are large.
    auto* origin = const_cast<std::uint8_t*>(img.rgba.data()) + (std::size_t(sy) * img.width + sx) * 4;
    SdlSurface src;
    if (SdlSurface view{SDL_CreateRGBSurfaceWithFormatFrom(origin, sw, sh, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888)})
        src.reset(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    SdlSurface dst(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!src || !dst) return nullptr;
    SDL_Rect from{0, 0, sw, sh};
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
    bool same = from.w == w && from.h == h;
    int rc = same ? SDL_BlitSurface(src.get(), &from, dst.get(), nullptr) : SDL_SoftStretchLinear(src.get(), &from, dst.get(), nullptr);
    if (rc != 0) return nullptr;
    if (tint != 0xffffffffu) bakeTint(dst.get(), w, h, tint);
    // Streaming, so that a picture drawn in bands can read its pixels (see renderInBands).
    SdlTexture tex(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + y * pitch, static_cast<Uint8*>(dst->pixels) + y * dst->pitch, std::size_t(w) * 4);
    SDL_UnlockTexture(tex.get());
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    return tex;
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
    SdlTexture tex = drawnCopy(m_renderer.get(), img, sx, sy, sw, sh, w, h, tint);
    TextureUse made{tex.get(), ++m_nextSerial};
    // A failed copy is kept too, so it is not tried again every frame.
    m_drawnCopies.keep(key, {s.texture, std::move(tex), made.serial, m_frame, std::size_t(w) * h * 4});
    return made;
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
