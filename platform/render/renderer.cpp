// SPDX-License-Identifier: MIT
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

namespace {
// Some systems drop the pixels of render targets (a lost device, a window moved to another
// display): the kept frame is then drawn again whole.
int watchTargetsLost(void* renderer, SDL_Event* e) {
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) static_cast<Renderer*>(renderer)->redrawAll();
    return 0;
}

// A button held by the finger draws at this share of its size and brightness until released or
// the finger leaves it.
constexpr float kPressScale = 0.93f;
constexpr float kPressShade = 0.8f;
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

bool HitItem::contains(Vec2 px) const {
    if (!clip.contains(px)) return false;
    if (turn == 0) return screen.contains(px);
    // Turn the pixel back about the rectangle's centre, then test the upright rectangle.
    const float r = -turn * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    const float cx = screen.x + screen.w / 2, cy = screen.y + screen.h / 2;
    const float x = px.x - cx, y = px.y - cy;
    return screen.contains({cx + x * c - y * s, cy + x * s + y * c});
}

void Renderer::collect(Node& n, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits, Press press) {
    if (!n.activeSelf() || n.pendingDestroy()) return;
    if (n.drawnOnTop() && &n != m_collectingOnTop) {
        m_onTop.push_back({&n, clip});
        return;
    }
    WorldTransform wt = n.world();
    if (wt.scale.x == 0 || wt.scale.y == 0) return;
    Rect screen = screenRect(cam, n.worldRect());
    if (!press.on && n.button() && n.button()->pressed && n.button()->interactable)
        press = {true, {screen.x + screen.w / 2, screen.y + screen.h / 2}};
    if (hits) {
        bool target = (n.picture() && n.picture()->raycastTarget && n.picture()->tint.a > 0) || n.button() || n.slider() ||
                      n.scrollView() || n.inputField() || n.dropdown() || n.handlers().any();
        if (target && !screen.empty()) m_hits.push_back({n.ref(), screen, clip, -wt.rotation});
    }
    if (n.picture() && n.picture()->sprite && n.picture()->tint.a > 0)
        out.push_back({&n, n.picture()->order, clip, false, press.on, press.centre});
    if (n.label() && !n.label()->text.empty() && n.label()->color.a > 0)
        out.push_back({&n, n.label()->order, clip, true, press.on, press.centre});
    Rect childClip = n.clipsChildren() ? clip.intersect(screen) : clip;
    if (n.sortingGroup()) {
        std::vector<DrawItem> group;
        for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), cam, childClip, group, hits, press);
        std::stable_sort(group.begin(), group.end(), [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
        out.insert(out.end(), group.begin(), group.end());
    } else {
        for (std::size_t i = 0; i < n.childCount(); ++i) collect(*n.child(i), cam, childClip, out, hits, press);
    }
}

void Renderer::collectTree(Node& root, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits) {
    m_onTop.clear();
    collect(root, cam, clip, out, hits);
    // Walked by index: a node drawn on top may hold another.
    for (std::size_t i = 0; i < m_onTop.size(); ++i) {
        OnTop top = m_onTop[i];
        m_collectingOnTop = top.node;
        collect(*top.node, cam, top.clip, out, hits);
    }
    m_collectingOnTop = nullptr;
    m_onTop.clear();
}

void Renderer::drawItem(const DrawItem& item, const Camera& cam, std::vector<DrawCommand>& out) {
    if (item.clip.empty()) return;
    SDL_Rect clip = toSdl(item.clip);
    DrawCommand c;
    c.clip = {clip.x, clip.y, clip.w, clip.h};
    Rect dst = screenRect(cam, item.node->worldRect());
    float shade = 1;
    if (item.pressed) {
        dst = {item.pressCentre.x + (dst.x - item.pressCentre.x) * kPressScale,
               item.pressCentre.y + (dst.y - item.pressCentre.y) * kPressScale, dst.w * kPressScale, dst.h * kPressScale};
        shade = kPressShade;
    }
    if (item.isLabel) drawLabel(*item.node, cam, dst, c, out, shade);
    else drawPicture(*item.node, cam, dst, c, out, shade);
}

void Renderer::drawLabel(Node& n, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out, float shade) {
    const Label& l = *n.label();
    int w = 0, h = 0;
    c.texture = labelTexture(n, cam, w, h);
    if (!c.texture.texture) return;
    if (shade != 1) {
        // A held button's text: as much smaller as its box, and darker.
        float k = dst.w > 0 && n.size().x > 0 ? dst.w / (n.size().x * cam.scale() * std::abs(n.world().scale.x)) : kPressScale;
        float x = dst.x + dst.w / 2, y = dst.y + dst.h / 2;
        SDL_Rect d = toSdl({x - w * k / 2, y - h * k / 2, w * k, h * k});
        if (n.size().x > 0 && l.align != HAlign::Center) {
            float bw = dst.w;
            d.x = int(std::lround(l.align == HAlign::Left ? dst.x : dst.x + bw - w * k));
        }
        c.r = c.g = c.b = channel(shade);
        c.a = channel(l.color.a);
        c.src = {0, 0, w, h};
        c.dst = {d.x, d.y, d.w, d.h};
        c.exactWhenClipped = false;
        out.push_back(c);
        return;
    }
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
    if (float turn = n.world().rotation; turn != 0) {
        // A turned text turns about its node's centre, wherever its alignment put it in the box.
        c.kind = DrawCommand::Kind::CopyFlipped;
        c.angle = -turn;
        c.pivotX = int(std::lround(dst.x + dst.w / 2 - float(d.x)));
        c.pivotY = int(std::lround(dst.y + dst.h / 2 - float(d.y)));
        c.exactWhenClipped = true;
    }
    // A text wider than its box even at its smallest (a long typed title) stays inside the box.
    if (n.size().x > 0 && n.size().y > 0 && w > dst.w + 1) {
        SDL_Rect box = toSdl(dst);
        c.clip = c.clip.intersect({box.x, box.y, box.w, box.h});
    }
    out.push_back(c);
}

namespace {

/// Narrows what a picture draws to its fill amount and its sprite's shape where it asks for them;
/// false when nothing is left to draw.
bool fitPicture(const Picture& p, PixelRect& src, Rect& dst) {
    if (p.mode == DrawMode::Filled && p.fillAmount < 1) {
        float f = std::clamp(p.fillAmount, 0.f, 1.f);
        src.w = int(src.w * f);
        dst.w *= f;
        if (src.w <= 0 || dst.w <= 0) return false;
    }
    if (p.preserveAspect && p.sprite->h > 0 && dst.h > 0) {
        float aspect = float(p.sprite->w) / p.sprite->h;
        if (dst.w / dst.h > aspect) { float w = dst.h * aspect; dst.x += (dst.w - w) / 2; dst.w = w; }
        else { float h = dst.w / aspect; dst.y += (dst.h - h) / 2; dst.h = h; }
    }
    return true;
}

} // namespace

void Renderer::drawPicture(Node& n, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out, float shade) {
    const Picture& base = *n.picture();
    // A held button draws darker: the same picture with its tint scaled.
    Picture shaded;
    if (shade != 1) {
        shaded = base;
        shaded.tint = {base.tint.r * shade, base.tint.g * shade, base.tint.b * shade, base.tint.a};
    }
    const Picture& p = shade != 1 ? shaded : base;
    // The software renderer draws most pictures from copies at their drawn size (below); the whole
    // page is uploaded only for what is copied from it as it is, so its pixels are not held twice.
    const bool software = m_software && p.mode != DrawMode::Tiled;
    if (!software) {
        c.texture = textureFor(p.sprite->texture);
        if (!c.texture.texture) return;
    }
    c.r = channel(p.tint.r), c.g = channel(p.tint.g), c.b = channel(p.tint.b), c.a = channel(p.tint.a);
    c.src = {p.sprite->x, p.sprite->y, p.sprite->w, p.sprite->h};
    const WorldTransform wt = n.world();
    if (p.mode == DrawMode::Tiled) return drawTiles(p, wt.scale, cam, dst, c, out);
    if (!fitPicture(p, c.src, dst)) return;
    SDL_Rect d = toSdl(dst);
    c.dst = {d.x, d.y, d.w, d.h};
    const int flip = (wt.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (wt.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    bool tinted = p.tint != Color::white();
    if (wt.rotation != 0) {
        // A turned picture takes the general path about its own centre; turned pictures are
        // few (placed objects), so they are drawn from the sprite as it is.
        c.angle = -wt.rotation;
        c.pivotX = d.w / 2;
        c.pivotY = d.h / 2;
    }
    if (m_software && flip == 0 && (d.w != c.src.w || d.h != c.src.h || tinted)) {
        if (TextureUse prepared = scaledSprite(*p.sprite, c.src.x, c.src.y, c.src.w, c.src.h, d.w, d.h, p.tint); prepared.texture) {
            c.texture = prepared;
            c.src = {0, 0, d.w, d.h};
            c.r = c.g = c.b = c.a = 255;
            if (c.angle != 0) c.kind = DrawCommand::Kind::CopyFlipped;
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
    c.kind = flip == 0 && c.angle == 0 ? DrawCommand::Kind::Copy : DrawCommand::Kind::CopyFlipped;
    c.flip = flip;
    c.exactWhenClipped = !m_software || c.kind == DrawCommand::Kind::CopyFlipped || (d.w == c.src.w && d.h == c.src.h);
    out.push_back(c);
}

void Renderer::drawTiles(const Picture& p, Vec2 scale, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out) {
    SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
    SDL_Rect d = toSdl(dst);
    SDL_Rect within;
    SDL_IntersectRect(&clip, &d, &within);
    c.clip = {within.x, within.y, within.w, within.h};
    Vec2 nat = p.sprite->naturalSize();
    float tw = nat.x * std::abs(scale.x) * cam.scale(), th = nat.y * std::abs(scale.y) * cam.scale();
    if (tw < 1 || th < 1) return;
    for (float y = dst.y; y < dst.y + dst.h; y += th)
        for (float x = dst.x; x < dst.x + dst.w; x += tw) {
            SDL_Rect t = toSdl({x, y, tw, th});
            c.dst = {t.x, t.y, t.w, t.h};
            c.exactWhenClipped = !m_software || (t.w == c.src.w && t.h == c.src.h);
            out.push_back(c);
        }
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
    else if (c.angle == 0) SDL_RenderCopyEx(m_renderer.get(), tex, &s, &d, 0, nullptr, SDL_RendererFlip(c.flip));
    else {
        SDL_Point pivot{c.pivotX, c.pivotY};
        SDL_RenderCopyEx(m_renderer.get(), tex, &s, &d, double(c.angle), &pivot, SDL_RendererFlip(c.flip));
    }
}

void Renderer::drawTree(Node& root, const Camera& cam, bool hits, bool pixels, const PixelRect* only) {
    std::vector<DrawItem> items;
    collectTree(root, cam, cam.viewport, items, hits);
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

void Renderer::drawOver(Node& root) {
    const Camera cam = mainCamera();
    std::vector<DrawItem> items;
    collect(root, cam, cam.viewport, items, true);
    if (!m_drawPixels) return;
    for (const DrawItem& it : items) drawItem(it, cam, m_over);
    makePendingCopies();
}

void Renderer::present() {
    const bool same = std::equal(m_over.begin(), m_over.end(), m_overShown.begin(), m_overShown.end(),
                                 [](const DrawCommand& a, const DrawCommand& b) { return a.sameAs(b); });
    m_presented = m_presentAgain || m_frameChanged || !same;
    m_presentAgain = false;
    if (!m_presented) {
        // The target still holds the last frame shown, the trees over it included; reading
        // pixels now reads that.
        SDL_SetRenderTarget(m_renderer.get(), nullptr);
        m_over.clear();
        return;
    }
    compose();
    const PixelRect all{INT_MIN / 4, INT_MIN / 4, INT_MAX / 2, INT_MAX / 2};
    for (const DrawCommand& c : m_over) execute(c, all);
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    SDL_RenderPresent(m_renderer.get());
    std::swap(m_over, m_overShown);
    m_over.clear();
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

std::size_t Renderer::collectGarbage() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.source.expired()) it = m_textures.erase(it);
        else ++it;
    }
    const std::size_t freed = m_drawnCopies.collectGarbage(m_frame);
    for (auto it = m_labels.begin(); it != m_labels.end();) {
        if (m_frame - it->second.lastFrame > 120) {
            it = m_labels.erase(it);
        } else ++it;
    }
    return freed;
}

} // namespace pw
