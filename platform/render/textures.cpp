// SPDX-License-Identifier: MIT
// Pictures and texts turned into the renderer's textures, kept while they are drawn.
#include "platform/render/renderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/render/renderer_internal.h"
#include "platform/text/text_renderer.h"

namespace pw {

using namespace render_internal;

// The software renderer has fast tinted, blended blitters for ARGB8888 only, so its textures are
// converted, straight into the texture's own memory (a streaming texture of the software renderer
// is its surface): a large atlas needs no second copy. A GPU takes our RGBA bytes (ABGR8888) as
// they are.
SdlTexture render_internal::uploadImage(SDL_Renderer* r, const Image& img, bool software) {
    if (!software) {
        SdlTexture tex(SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height));
        if (!tex) return nullptr;
        SDL_UpdateTexture(tex.get(), nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
        return tex;
    }
    SdlTexture tex(SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, img.width, img.height));
    if (!tex) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), img.width * 4, SDL_PIXELFORMAT_ARGB8888,
                      pixels, pitch);
    SDL_UnlockTexture(tex.get());
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    return tex;
}

Renderer::TextureUse Renderer::textureFor(const std::shared_ptr<Texture>& t) {
    if (t) t->decodeIfPending();
    if (!t || t->image.empty()) return {};
    auto it = m_textures.find(t->id);
    if (it != m_textures.end()) return {it->second.texture.get(), it->second.serial};
    SdlTexture uploaded = uploadImage(m_renderer.get(), t->image, m_software);
    if (!uploaded) return {};
    SDL_Texture* tex = uploaded.get();
    std::uint64_t serial = ++m_nextSerial;
    m_textures[t->id] = {t, std::move(uploaded), serial};
    // On a GPU the texture holds the pixels now; the CPU copy of a large atlas is tens of MB.
    // Software rendering keeps it for the prepared copies.
    if (!m_software) std::vector<std::uint8_t>().swap(t->image.rgba);
    return {tex, serial};
}

Renderer::TextureUse Renderer::labelTexture(Node& n, const Camera& cam, int& w, int& h) {
    Label& l = *n.label();
    if (!m_text || l.text.empty()) return {};
    float k = cam.scale() * std::abs(n.world().scale.x == 0 ? 1 : n.world().scale.x);
    if (k <= 0.01f) return {};
    std::uint64_t key = n.ref().key();
    LabelEntry& e = m_labels[key];
    if (!e.node) e.node = n.ref();   // holds the key: no other node gets it while the entry lives
    e.lastFrame = m_frame;
    if (l.language == Label::kLanguageOnDraw) l.language = m_textLanguage;
    if (e.texture && e.revision == l.revision && e.language == l.language && std::abs(e.pixelScale - k) < 1e-3f) {
        w = e.w;
        h = e.h;
        return {e.texture.get(), e.serial};
    }
    TextStyle st;
    st.fontSize = l.fontSize;
    st.pixelScale = k;
    st.color = {l.color.r, l.color.g, l.color.b, 1};
    st.bold = l.bold;
    Vec2 size = n.size();
    st.maxWidthPx = l.wrap && size.x > 0 ? int(size.x * k) : 0;
    st.maxHeightPx = size.y > 0 ? int(size.y * k) : 0;
    st.fitWidthPx = !l.wrap && size.x > 0 ? int(size.x * k) : 0;
    st.minFontScale = l.shrinkTo;
    st.maxFontScale = l.growTo;
    st.align = l.align == HAlign::Left ? TextAlign::Left : l.align == HAlign::Right ? TextAlign::Right : TextAlign::Centre;
    st.verticalAlign = l.valign == VAlign::Top ? TextVAlign::Top : l.valign == VAlign::Bottom ? TextVAlign::Bottom : TextVAlign::Middle;
    st.language = l.language;
    st.highlight = l.highlight;
    auto img = m_text->renderShared(l.text, st);
    e.texture.reset();
    if (!img || img->empty()) return {};
    e.texture = uploadImage(m_renderer.get(), *img, m_software);
    if (!e.texture) return {};
    e.serial = ++m_nextSerial;
    e.revision = l.revision;
    e.language = l.language;
    e.pixelScale = k;
    e.w = img->width;
    e.h = img->height;
    w = e.w;
    h = e.h;
    return {e.texture.get(), e.serial};
}

} // namespace pw
