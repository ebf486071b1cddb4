#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <thread>
#include <string_view>
#include <cmath>

#include "platform/image/soft_blur.h"
#include "platform/text/text_renderer.h"

namespace pw {
namespace {

SDL_Rect toSdl(const Rect& r) {
    int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    int x1 = int(std::floor(r.x + r.w + 0.5f)), y1 = int(std::floor(r.y + r.h + 0.5f));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Uint8 channel(float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// The software renderer has fast tinted, blended blitters for ARGB8888 only, so its textures are
// converted, straight into the texture's own memory (a streaming texture of the software renderer
// is its surface): a large atlas needs no second copy. A GPU takes our RGBA bytes (ABGR8888) as
// they are.
SdlTexture uploadImage(SDL_Renderer* r, const Image& img, bool software) {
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

// Screen rectangle of a world rectangle (y flips).
Rect screenRect(const Camera& cam, Rect world) {
    Vec2 a = cam.toScreen({world.x, world.y + world.h});
    Vec2 b = cam.toScreen({world.x + world.w, world.y});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

} // namespace

namespace {
// Some systems drop the pixels of render targets (a lost device, a window moved to another
// display): the kept frame is then drawn again whole.
int watchTargetsLost(void* renderer, SDL_Event* e) {
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) static_cast<Renderer*>(renderer)->redrawAll();
    return 0;
}
} // namespace

Renderer::Renderer(SdlRenderer r, SdlSurface surface, int w, int h)
    : m_surface(std::move(surface)), m_renderer(std::move(r)), m_width(w), m_height(h) {
    SDL_AddEventWatch(watchTargetsLost, this);
}

Renderer::~Renderer() { SDL_DelEventWatch(watchTargetsLost, this); }

namespace {

/// Whether a GL renderer draws on the processor (Mesa's llvmpipe and softpipe, SwiftShader, ...):
/// there SDL's own software renderer, with its prepared copies, is faster.
bool drawsInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    std::string_view name = info.name ? info.name : "";
    if (name != "opengl" && name != "opengles2") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!text) return false;
    std::string_view gl(reinterpret_cast<const char*>(text));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "swrast"})
        if (gl.find(soft) != std::string_view::npos) return true;
    return false;
}

/// Whether the system has a graphics device at all. Without one any GL rasterises on the
/// processor, and trying it first would load a shader compiler (tens of MB, kept mapped) for nothing.
bool mayHaveGpu() {
#if defined(__linux__)
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

} // namespace

Result<std::unique_ptr<Renderer>> Renderer::forWindow(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A GPU draws the window; without one (a GL that rasterises on the processor), SDL's software
    // renderer does, unless the player's system asks for a driver by name.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen = asked && *asked;
    SdlRenderer r;
    if (chosen || mayHaveGpu())
        r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
    if (r && !chosen && drawsInSoftware(r.get())) r.reset();
    bool software = !r;
    // SDL would show the software renderer's pixels through a GL texture, which on such a GL
    // costs more than drawing the frame (9 ms a 720 x 1280 present against 1 ms); the window
    // system's own shared-memory copy is the fast path. A player's own setting stands.
    if (software && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!r) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!r) return fail("cannot create a renderer: ", SDL_GetError());
    if (!software) software = drawsInSoftware(r.get());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r.get(), &w, &h);
    SDL_SetRenderDrawBlendMode(r.get(), SDL_BLENDMODE_BLEND);
    auto made = std::unique_ptr<Renderer>(new Renderer(std::move(r), nullptr, w, h));
    made->m_software = software;
    return made;
}

Result<std::unique_ptr<Renderer>> Renderer::headless(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // ARGB8888 targets have fast tinted, blended blitters in SDL; other layouts take the slow generic path.
    SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return fail("cannot create a surface: ", SDL_GetError());
    SdlRenderer r(SDL_CreateSoftwareRenderer(s.get()));
    if (!r) return fail("cannot create the software renderer: ", SDL_GetError());
    SDL_SetRenderDrawBlendMode(r.get(), SDL_BLENDMODE_BLEND);
    auto made = std::unique_ptr<Renderer>(new Renderer(std::move(r), std::move(s), width, height));
    made->m_software = true;
    return made;
}

void Renderer::resize(int width, int height) {
    if (m_surface) return;   // a headless target keeps its size
    SDL_GetRendererOutputSize(m_renderer.get(), &m_width, &m_height);
    (void)width;
    (void)height;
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

namespace {

// Scales (bilinear) and tints a sprite's region into a copy's pixels; false when SDL could not.
bool fillCopy(const Image& img, int sx, int sy, int sw, int sh, std::uint32_t tint, void* pixels, int pitch, int w, int h) {
    // A view of the sprite's own region only: atlases are large.
    auto* origin = const_cast<std::uint8_t*>(img.rgba.data()) + (std::size_t(sy) * img.width + sx) * 4;
    SdlSurface src;
    if (SdlSurface view{SDL_CreateRGBSurfaceWithFormatFrom(origin, sw, sh, 32, img.width * 4, SDL_PIXELFORMAT_ABGR8888)})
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

Renderer::TextureUse Renderer::scaledSprite(const Sprite& s, int sx, int sy, int sw, int sh, int w, int h, Color tint) {
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || !s.texture) return {};
    Uint8 tr = channel(tint.r), tg = channel(tint.g), tb = channel(tint.b), ta = channel(tint.a);
    std::uint32_t packed = (std::uint32_t(tr) << 24) | (std::uint32_t(tg) << 16) | (std::uint32_t(tb) << 8) | ta;
    auto key = std::make_tuple(s.texture->id, sx, sy, sw, sh, w, h, packed);
    auto it = m_scaled.find(key);
    if (it != m_scaled.end()) {
        it->second.lastFrame = m_frame;
        return {it->second.texture.get(), it->second.serial};
    }
    s.texture->decodeIfPending();
    const Image& img = s.texture->image;
    if (sx < 0 || sy < 0 || sw <= 0 || sh <= 0 || sx + sw > img.width || sy + sh > img.height) return {};
    // Streaming, so that a picture drawn in bands can read its pixels (see renderInBands); locked
    // until makePendingCopies has filled it.
    SdlTexture tex(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
    CopyJob job{s.texture, sx, sy, sw, sh, packed, tex.get(), nullptr, 0, w, h};
    if (!tex || SDL_LockTexture(tex.get(), nullptr, &job.pixels, &job.pitch) != 0) return {};
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    m_copyJobs.push_back(std::move(job));
    TextureUse made{tex.get(), ++m_nextSerial};
    m_scaled[key] = {s.texture, std::move(tex), made.serial, m_frame, std::size_t(w) * h * 4};
    m_scaledBytes += std::size_t(w) * h * 4;
    // Sprites whose size or tint animates make a copy a frame: keep the cache bounded. Copies
    // this frame uses stay: its commands are carried out after all are recorded.
    while (m_scaledBytes > kScaledCacheBytes && m_scaled.size() > 1) {
        auto oldest = m_scaled.end();
        for (auto e = m_scaled.begin(); e != m_scaled.end(); ++e)
            if (e->second.lastFrame != m_frame && (oldest == m_scaled.end() || e->second.lastFrame < oldest->second.lastFrame))
                oldest = e;
        if (oldest == m_scaled.end()) break;
        m_scaledBytes -= oldest->second.bytes;
        m_scaled.erase(oldest);
    }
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

void Renderer::collect(Node& n, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits) {
    if (!n.activeSelf() || n.pendingDestroy()) return;
    WorldTransform wt = n.world();
    if (wt.scale.x == 0 || wt.scale.y == 0) return;
    Rect screen = screenRect(cam, n.worldRect());
    if (hits) {
        bool target = (n.picture() && n.picture()->raycastTarget && n.picture()->tint.a > 0) || n.button() || n.slider() ||
                      n.scrollView() || n.inputField() || n.dropdown() || n.handlers().any();
        if (target && !screen.empty()) m_hits.push_back({n.ref(), screen, clip});
    }
    if (n.picture() && n.picture()->sprite && n.picture()->tint.a > 0) out.push_back({&n, n.picture()->order, clip, false});
    if (n.label() && !n.label()->text.empty() && n.label()->color.a > 0) out.push_back({&n, n.label()->order, clip, true});
    Rect childClip = n.clipsChildren() ? clip.intersect(screen) : clip;
    if (n.sortingGroup()) {
        std::vector<DrawItem> group;
        for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), cam, childClip, group, hits);
        std::stable_sort(group.begin(), group.end(), [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
        out.insert(out.end(), group.begin(), group.end());
    } else {
        for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), cam, childClip, out, hits);
    }
}

bool Renderer::DrawCommand::sameAs(const DrawCommand& o) const {
    return kind == o.kind && texture.serial == o.texture.serial && src == o.src && dst == o.dst && clip == o.clip &&
           r == o.r && g == o.g && b == o.b && a == o.a && flip == o.flip;
}

void Renderer::drawItem(const DrawItem& item, const Camera& cam, std::vector<DrawCommand>& out) {
    Node& n = *item.node;
    if (item.clip.empty()) return;
    SDL_Rect clip = toSdl(item.clip);
    DrawCommand c;
    c.clip = {clip.x, clip.y, clip.w, clip.h};
    WorldTransform wt = n.world();
    int flip = (wt.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (wt.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    Rect dst = screenRect(cam, n.worldRect());
    if (item.isLabel) {
        const Label& l = *n.label();
        int w = 0, h = 0;
        c.texture = labelTexture(n, cam, w, h);
        if (!c.texture.texture) return;
        // The text picture is as wide as the box when wrapping; place it by alignment otherwise.
        float x = dst.x + (dst.w - w) / 2, y = dst.y + (dst.h - h) / 2;
        if (n.size().x > 0) {
            if (l.align == HAlign::Left) x = dst.x;
            else if (l.align == HAlign::Right) x = dst.x + dst.w - w;
        }
        if (n.size().y <= 0) y = dst.y + (dst.h - h) / 2;
        c.a = channel(l.color.a);
        SDL_Rect d = toSdl({x, y, float(w), float(h)});
        c.src = {0, 0, w, h};
        c.dst = {d.x, d.y, d.w, d.h};
        c.exactWhenClipped = !m_software || (d.w == w && d.h == h);
        out.push_back(c);
        return;
    }
    const Picture& p = *n.picture();
    // The software renderer draws most pictures from copies at their drawn size (below); the whole
    // page is uploaded only for what is copied from it as it is, so its pixels are not held twice.
    const bool software = m_software && p.mode != DrawMode::Tiled;
    if (!software) {
        c.texture = textureFor(p.sprite->texture);
        if (!c.texture.texture) return;
    }
    c.r = channel(p.tint.r), c.g = channel(p.tint.g), c.b = channel(p.tint.b), c.a = channel(p.tint.a);
    SDL_Rect src{p.sprite->x, p.sprite->y, p.sprite->w, p.sprite->h};
    c.src = {src.x, src.y, src.w, src.h};
    if (p.mode == DrawMode::Tiled) {
        SDL_Rect d = toSdl(dst);
        SDL_Rect within;
        SDL_IntersectRect(&clip, &d, &within);
        c.clip = {within.x, within.y, within.w, within.h};
        Vec2 nat = p.sprite->naturalSize();
        float tw = nat.x * std::abs(wt.scale.x) * cam.scale(), th = nat.y * std::abs(wt.scale.y) * cam.scale();
        if (tw < 1 || th < 1) return;
        for (float y = dst.y; y < dst.y + dst.h; y += th)
            for (float x = dst.x; x < dst.x + dst.w; x += tw) {
                SDL_Rect t = toSdl({x, y, tw, th});
                c.dst = {t.x, t.y, t.w, t.h};
                c.exactWhenClipped = !m_software || (t.w == src.w && t.h == src.h);
                out.push_back(c);
            }
        return;
    }
    if (p.mode == DrawMode::Filled && p.fillAmount < 1) {
        float f = std::clamp(p.fillAmount, 0.f, 1.f);
        c.src.w = int(c.src.w * f);
        dst.w *= f;
        if (c.src.w <= 0 || dst.w <= 0) return;
    }
    if (p.preserveAspect && p.sprite->h > 0 && dst.h > 0) {
        float aspect = float(p.sprite->w) / p.sprite->h;
        if (dst.w / dst.h > aspect) { float w = dst.h * aspect; dst.x += (dst.w - w) / 2; dst.w = w; }
        else { float h = dst.w / aspect; dst.y += (dst.h - h) / 2; dst.h = h; }
    }
    SDL_Rect d = toSdl(dst);
    c.dst = {d.x, d.y, d.w, d.h};
    bool tinted = p.tint != Color::white();
    if (m_software && flip == 0 && (d.w != c.src.w || d.h != c.src.h || tinted)) {
        if (TextureUse prepared = scaledSprite(*p.sprite, c.src.x, c.src.y, c.src.w, c.src.h, d.w, d.h, p.tint); prepared.texture) {
            c.texture = prepared;
            c.src = {0, 0, d.w, d.h};
            c.r = c.g = c.b = c.a = 255;
            out.push_back(c);
            return;
        }
    }
    if (software) {
        c.texture = textureFor(p.sprite->texture);
        if (!c.texture.texture) return;
    }
    // The plain copy is much faster in the software renderer; flips need the general path (which
    // scales first and clips the scaled picture, so any clip gives the same pixels).
    c.kind = flip == 0 ? DrawCommand::Kind::Copy : DrawCommand::Kind::CopyFlipped;
    c.flip = flip;
    c.exactWhenClipped = !m_software || flip != 0 || (d.w == c.src.w && d.h == c.src.h);
    out.push_back(c);
}

void Renderer::execute(const DrawCommand& c, const PixelRect& within) {
    PixelRect area = c.clip.intersect(within);
    if (area.empty()) return;
    SDL_Rect clip{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(m_renderer.get(), &clip);
    SDL_Rect d{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    if (c.kind == DrawCommand::Kind::Fill) {
        SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(m_renderer.get(), c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(m_renderer.get(), &d);
        return;
    }
    SDL_Texture* tex = c.texture.texture;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_Rect s{c.src.x, c.src.y, c.src.w, c.src.h};
    if (c.kind == DrawCommand::Kind::Copy) SDL_RenderCopy(m_renderer.get(), tex, &s, &d);
    else SDL_RenderCopyEx(m_renderer.get(), tex, &s, &d, 0, nullptr, SDL_RendererFlip(c.flip));
}

void Renderer::drawTree(Node& root, const Camera& cam, bool hits, bool pixels, const PixelRect* only) {
    std::vector<DrawItem> items;
    collect(root, cam, cam.viewport, items, hits);
    if (!pixels) return;
    std::vector<DrawCommand> commands;
    for (auto& it : items) drawItem(it, cam, commands);
    makePendingCopies();
    const PixelRect all{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};
    for (const DrawCommand& c : commands) {
        if (!only) execute(c, all);
        // A copy whose pixels a further clip would change is drawn whole: inside `only` all is
        // as without it.
        else if (c.box().intersects(*only)) execute(c, c.exactWhenClipped ? *only : all);
    }
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
}

void Renderer::record(std::uint64_t key, const std::vector<DrawItem>& parts, const Camera& cam) {
    FrameRecord& f = m_current;
    std::size_t begin = f.commands.size();
    for (const DrawItem& item : parts) drawItem(item, cam, f.commands);
    if (f.commands.size() == begin) return;
    PixelRect box;
    for (std::size_t i = begin; i < f.commands.size(); ++i) box = box.unite(f.commands[i].box());
    // One pixel more: a filtered picture may reach its rectangle's edge.
    f.items.push_back({key, box.grown(1)});
    f.ranges.emplace_back(begin, f.commands.size());
}

namespace {
// Keys of drawn things: a node's address with what of it is drawn in the low bits (nodes are
// aligned far beyond 8 bytes).
enum DrawnPart : std::uint64_t { kPicturePart = 0, kLabelPart = 1, kBarsPart = 2, kOverlayPart = 3, kVeilKey = 4 };
std::uint64_t drawnKey(const Node& n, DrawnPart part) { return std::uint64_t(reinterpret_cast<std::uintptr_t>(&n)) | part; }
} // namespace

bool Renderer::frameTarget() {
    if (m_frameTarget) {
        int w = 0, h = 0;
        SDL_QueryTexture(m_frameTarget.get(), nullptr, nullptr, &w, &h);
        if (w == m_width && h == m_height) return true;
        m_frameTarget.reset();
    }
    if (m_width <= 0 || m_height <= 0 || !SDL_RenderTargetSupported(m_renderer.get())) return false;
    m_frameTarget.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, m_width, m_height));
    if (!m_frameTarget) return false;
    SDL_SetTextureBlendMode(m_frameTarget.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_frameTarget.get(), SDL_ScaleModeNearest);
    m_redrawAll = true;
    return true;
}

void Renderer::drawFrame(const std::vector<Node*>& roots) {
    ++m_frame;
    m_hits.clear();
    Camera cam = mainCamera();
    if (!m_drawPixels) {
        for (Node* r : roots)
            if (r) drawTree(*r, cam, true, false);
        m_composed = true;
        m_redrawAll = true;   // the kept frame no longer shows what the nodes are
        return;
    }
    m_current.clear();
    recordBars(roots, cam);
    std::vector<DrawItem> items;
    for (Node* r : roots)
        if (r) collect(*r, cam, cam.viewport, items, true);
    for (const DrawItem& it : items) record(drawnKey(*it.node, it.isLabel ? kLabelPart : kPicturePart), {it}, cam);
    recordOverlaysInBars(roots, cam);
    makePendingCopies();

    const PixelRect target{0, 0, m_width, m_height};
    const bool kept = frameTarget();
    SDL_SetRenderTarget(m_renderer.get(), kept ? m_frameTarget.get() : nullptr);
    m_composed = !kept;
    ChangedAreas changed{true, {target}};
    if (kept && !m_redrawAll) {
        const FrameRecord &was = m_previous, &now = m_current;
        changed = findChangedAreas(was.items, now.items, [&](std::size_t p, std::size_t c) {
            auto [pb, pe] = was.ranges[p];
            auto [cb, ce] = now.ranges[c];
            if (pe - pb != ce - cb) return false;
            for (std::size_t i = 0; i < pe - pb; ++i)
                if (!was.commands[pb + i].sameAs(now.commands[cb + i])) return false;
            return true;
        }, target);
        // A software copy that scales picks its source pixels from where its clip starts: such a
        // copy is drawn again whole or not at all.
        for (bool grew = true; grew && !changed.everything;) {
            grew = false;
            for (std::size_t i = 0; i < now.items.size(); ++i) {
                const PixelRect box = now.items[i].box.intersect(target);
                bool exact = true;
                for (std::size_t k = now.ranges[i].first; k < now.ranges[i].second; ++k) exact = exact && now.commands[k].exactWhenClipped;
                if (exact) continue;
                for (const PixelRect& a : changed.areas)
                    if (a.intersects(box) && a.unite(box) != a) {
                        changed.areas.push_back(box);
                        grew = true;
                        break;
                    }
            }
            if (grew) mergeAreas(changed.areas);
        }
        long long area = 0;
        for (const PixelRect& a : changed.areas) area += a.area();
        if (area * 2 > target.area()) changed = {true, {target}};
    }
    m_redrawAll = false;
    m_redrawnPixels = 0;
    for (const PixelRect& area : changed.everything ? std::vector<PixelRect>{target} : changed.areas) {
        m_redrawnPixels += area.area();
        SDL_Rect a{area.x, area.y, area.w, area.h};
        SDL_RenderSetClipRect(m_renderer.get(), &a);
        SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
        SDL_RenderFillRect(m_renderer.get(), &a);
        for (std::size_t i = 0; i < m_current.items.size(); ++i) {
            if (!m_current.items[i].box.intersects(area)) continue;
            for (std::size_t k = m_current.ranges[i].first; k < m_current.ranges[i].second; ++k)
                execute(m_current.commands[k], area);
        }
    }
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_BLEND);
    std::swap(m_previous, m_current);
    if (!kept) m_redrawAll = true;
}

void Renderer::compose() {
    if (m_composed) return;
    m_composed = true;
    SDL_SetRenderTarget(m_renderer.get(), nullptr);
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    SDL_RenderCopy(m_renderer.get(), m_frameTarget.get(), nullptr, nullptr);
}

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

} // namespace

void Renderer::recordOverlaysInBars(const std::vector<Node*>& roots, const Camera& cam) {
    // A window's backdrop dims the whole window, bars included, as it would on a phone.
    Rect target{0, 0, float(m_width), float(m_height)};
    const Rect& v = cam.viewport;
    if (v.w >= target.w - 0.5f && v.h >= target.h - 0.5f) return;
    Rect world{cam.centre.x - cam.worldSize.x / 2, cam.centre.y - cam.worldSize.y / 2, cam.worldSize.x, cam.worldSize.y};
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
    float f = std::max(target.w / v.w, target.h / v.h);
    Camera cover = cam;
    cover.viewport = {(target.w - v.w * f) / 2, (target.h - v.h * f) / 2, v.w * f, v.h * f};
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
    Rect world{cam.centre.x - cam.worldSize.x / 2, cam.centre.y - cam.worldSize.y / 2, cam.worldSize.x, cam.worldSize.y};
    Node* bg = nullptr;
    for (Node* r : roots)
        if (r && (bg = screenBackground(*r, world))) break;
    if (!bg) return;
    float f = std::max(target.w / cam.viewport.w, target.h / cam.viewport.h);
    Camera cover = cam;
    cover.viewport = {(target.w - cam.viewport.w * f) / 2, (target.h - cam.viewport.h * f) / 2,
                      cam.viewport.w * f, cam.viewport.h * f};
    DrawCommand c;
    if (TextureUse blurred = blurredBars(*bg, cover); blurred.texture) {
        c.texture = blurred;
        c.src = c.dst = c.clip = {0, 0, m_width, m_height};
        m_current.items.push_back({drawnKey(*bg, kBarsPart), c.dst});
        m_current.ranges.emplace_back(m_current.commands.size(), m_current.commands.size() + 1);
        m_current.commands.push_back(c);
    } else {
        record(drawnKey(*bg, kBarsPart), {{bg, 0, target, false}}, cover);
    }
    DrawCommand veil;
    veil.kind = DrawCommand::Kind::Fill;
    veil.dst = veil.clip = {0, 0, m_width, m_height};
    veil.a = 120;
    m_current.items.push_back({kVeilKey, veil.dst});
    m_current.ranges.emplace_back(m_current.commands.size(), m_current.commands.size() + 1);
    m_current.commands.push_back(veil);
}

Renderer::TextureUse Renderer::blurredBars(Node& background, const Camera& cover) {
    const Picture* p = background.picture();
    if (!p || !p->sprite || !p->sprite->texture) return {};
    const Sprite& s = *p->sprite;
    std::uint32_t tint = (std::uint32_t(channel(p->tint.r)) << 24) | (std::uint32_t(channel(p->tint.g)) << 16) |
                         (std::uint32_t(channel(p->tint.b)) << 8) | channel(p->tint.a);
    auto key = std::make_tuple(s.texture->id, s.x, s.y, s.w, s.h, tint, m_width, m_height);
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

void Renderer::drawOver(Node& root) {
    if (m_drawPixels) compose();
    drawTree(root, mainCamera(), true, m_drawPixels);
}

void Renderer::present() {
    compose();
    SDL_RenderPresent(m_renderer.get());
}

Image Renderer::readPixels() {
    Image img(m_width, m_height);
    SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), m_width * 4);
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

Result<Image> Renderer::renderToImage(Node& root, Rect worldRect, int width, int height, Color bg,
                                      std::optional<PixelRect> only) {
    if (m_software) {
        Camera cam{{worldRect.x + worldRect.w / 2, worldRect.y + worldRect.h / 2}, {worldRect.w, worldRect.h},
                   {0, 0, float(width), float(height)}};
        if (std::optional<Image> img = renderInBands(root, cam, width, height, bg, only ? &*only : nullptr)) return std::move(*img);
    }
    // The software renderer blends fast onto ARGB8888 only; the read-back converts.
    const Uint32 format = m_software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
    SdlTexture target(SDL_CreateTexture(m_renderer.get(), format, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!target) return fail("cannot create a render target: ", SDL_GetError());
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer.get());
    SDL_SetRenderTarget(m_renderer.get(), target.get());
    SDL_SetRenderDrawColor(m_renderer.get(), channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a));
    SDL_RenderClear(m_renderer.get());
    Camera cam{{worldRect.x + worldRect.w / 2, worldRect.y + worldRect.h / 2}, {worldRect.w, worldRect.h},
               {0, 0, float(width), float(height)}};
    // Draw the subtree as if shown, even when an ancestor is hidden.
    drawTree(root, cam, false, true, only ? &*only : nullptr);
    Image img(width, height);
    int rc = SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_ABGR8888, img.rgba.data(), width * 4);
    SDL_SetRenderTarget(m_renderer.get(), previous);
    if (rc != 0) return fail("cannot read pixels back: ", SDL_GetError());
    return img;
}

std::optional<Image> Renderer::renderInBands(Node& root, const Camera& cam, int width, int height, Color bg,
                                             const PixelRect* only) {
    if (width <= 0 || height <= 0) return std::nullopt;
    std::vector<DrawItem> items;
    collect(root, cam, cam.viewport, items, false);
    std::vector<DrawCommand> commands;
    for (const DrawItem& it : items) drawItem(it, cam, commands);
    makePendingCopies();
    // Only plain copies of the renderer's own ARGB8888 pictures, the common case, are drawn here:
    // with SDL's own blitter, so every pixel comes out as the renderer would draw it. Anything
    // else (a flip, a scaled copy, a fill) leaves the picture to the renderer.
    struct Source {
        void* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
    };
    std::vector<Source> sources;
    sources.reserve(commands.size());
    for (const DrawCommand& c : commands) {
        Source src;
        Uint32 format = 0;
        if (c.kind != DrawCommand::Kind::Copy || c.src.w != c.dst.w || c.src.h != c.dst.h || !c.texture.texture ||
            SDL_QueryTexture(c.texture.texture, &format, nullptr, &src.w, &src.h) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
            return std::nullopt;
        // A software texture's pixels stay where they are; locking only tells where.
        if (SDL_LockTexture(c.texture.texture, nullptr, &src.pixels, &src.pitch) != 0) return std::nullopt;
        SDL_UnlockTexture(c.texture.texture);
        sources.push_back(src);
    }
    SdlSurface target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) return std::nullopt;
    SDL_FillRect(target.get(), nullptr, SDL_MapRGBA(target->format, channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a)));
    // A full scene is hundreds of stacked pictures, a blend of tens of millions of pixels, often
    // piled in one place: strips of rows, dealt out in turn, are blended side by side, each
    // worker through surfaces of its own (a surface remembers the last blit it took part in).
    constexpr int kStripRows = 16;
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    auto drawStrips = [&](int worker) {
        SdlSurface view(SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, width, height, 32, target->pitch, SDL_PIXELFORMAT_ARGB8888));
        if (!view) return false;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const DrawCommand& c = commands[i];
            PixelRect box = c.clip.intersect(c.dst);
            if (only) box = box.intersect(*only);   // plain copies: a further clip changes no pixel
            if (box.empty()) continue;
            SdlSurface src;
            for (int strip = box.y / kStripRows; strip * kStripRows < box.y + box.h; ++strip) {
                if (strip % workers != worker) continue;
                const PixelRect area = box.intersect({0, strip * kStripRows, width, kStripRows});
                if (area.empty()) continue;
                if (!src) {
                    const Source& s = sources[i];
                    src.reset(SDL_CreateRGBSurfaceWithFormatFrom(s.pixels, s.w, s.h, 32, s.pitch, SDL_PIXELFORMAT_ARGB8888));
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
    };
    std::vector<char> drawn(std::size_t(workers), 0);
    {
        std::vector<std::jthread> threads;
        for (int w = 1; w < workers; ++w) threads.emplace_back([&, w] { drawn[std::size_t(w)] = drawStrips(w); });
        drawn[0] = drawStrips(0);
    }
    if (std::find(drawn.begin(), drawn.end(), 0) != drawn.end()) return std::nullopt;
    Image img(width, height);
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch, SDL_PIXELFORMAT_ABGR8888,
                          img.rgba.data(), width * 4) != 0)
        return std::nullopt;
    return img;
}

std::size_t Renderer::collectGarbage() {
    const std::size_t before = m_scaledBytes;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.source.expired()) it = m_textures.erase(it);
        else ++it;
    }
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->second.source.expired() || m_frame - it->second.lastFrame > kScaledKeptFrames) {
            m_scaledBytes -= it->second.bytes;
            it = m_scaled.erase(it);
        } else ++it;
    }
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if (m_frame - it->second.lastFrame > 120) {
            it = m_labels.erase(it);
        } else ++it;
    }
    return before - m_scaledBytes;
}

} // namespace pw
