// SPDX-License-Identifier: MIT
// The frame kept between frames: what each frame drew is recorded, and only the areas where it
// differs from the last frame's record are drawn again.
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/render/renderer_internal.h"

namespace pw {

using namespace render_internal;

// Textures are compared by serial, not by pointer, because a new texture may get the address of a
// freed one. exactWhenClipped is left out: it tells how a command may be clipped, not what it
// shows.
bool Renderer::DrawCommand::sameAs(const DrawCommand& o) const {
    return kind == o.kind && texture.serial == o.texture.serial && src == o.src && dst == o.dst && clip == o.clip &&
           r == o.r && g == o.g && b == o.b && a == o.a && flip == o.flip && angle == o.angle && pivotX == o.pivotX &&
           pivotY == o.pivotY;
}

// A 100 x 20 rectangle at 0,0 turned 90 degrees about its pivot 50,10 covers about x 40 to 60 and
// y -40 to 60, well outside dst.
PixelRect Renderer::DrawCommand::box() const {
    if (angle == 0) return dst.intersect(clip);
    // The turned rectangle's corners, and the box around them (a pixel more for rounding).
    const float r = angle * 3.14159265358979f / 180.f, c = std::cos(r), s = std::sin(r);
    const float px = float(dst.x + pivotX), py = float(dst.y + pivotY);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 4; ++k) {
        // The two low bits of k pick the corner: bit 0 the right side, bit 1 the bottom.
        float x = float(dst.x + (k & 1 ? dst.w : 0)) - px, y = float(dst.y + (k & 2 ? dst.h : 0)) - py;
        float tx = px + x * c - y * s, ty = py + x * s + y * c;
        x0 = std::min(x0, tx), y0 = std::min(y0, ty), x1 = std::max(x1, tx), y1 = std::max(y1, ty);
    }
    PixelRect b{int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, 0, 0};
    // b.x already lies a pixel to the left, so this width takes in the margin on both sides.
    b.w = int(std::ceil(x1)) + 1 - b.x;
    b.h = int(std::ceil(y1)) + 1 - b.y;
    return b.intersect(clip);
}

// Adds an item of a single command. items and ranges grow together: ranges[i] is the half-open
// span of commands that draws items[i].
void Renderer::FrameRecord::add(std::uint64_t key, const DrawCommand& c) {
    items.push_back({key, c.dst});
    ranges.emplace_back(commands.size(), commands.size() + 1);
    commands.push_back(c);
}

void Renderer::record(std::uint64_t key, const std::vector<DrawItem>& parts, const Camera& cam) {
    FrameRecord& f = m_current;
    std::size_t begin = f.commands.size();
    for (const DrawItem& item : parts) drawItem(item, cam, f.commands);
    // An item that draws nothing leaves no entry, so one that was visible last frame counts as
    // gone and its old box is drawn again.
    if (f.commands.size() == begin) return;
    PixelRect box;
    for (std::size_t i = begin; i < f.commands.size(); ++i) box = box.unite(f.commands[i].box());
    // One pixel more: a filtered picture may reach its rectangle's edge.
    f.items.push_back({key, box.grown(1)});
    f.ranges.emplace_back(begin, f.commands.size());
}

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
    // A new target holds no earlier frame, so there is nothing to build on.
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
        m_frameChanged = true;
        m_redrawAll = true;   // the kept frame no longer shows what the nodes are
        return;
    }
    m_current.clear();
    // Recording order is drawing order, since redraw walks the items from first to last: bars,
    // then the trees, then the overlays that dim the bars.
    recordBars(roots, cam);
    std::vector<DrawItem> items;
    for (Node* r : roots)
        if (r) collectTree(*r, cam, cam.viewport, items, true);
    for (const DrawItem& it : items) record(drawnKey(*it.node, it.isLabel ? kLabelPart : kPicturePart), {it}, cam);
    recordOverlaysInBars(roots, cam);
    // Must come before redraw: the textures scaledSprite made stay locked and unfilled until here.
    makePendingCopies();

    const PixelRect target{0, 0, m_width, m_height};
    const bool kept = frameTarget();
    SDL_SetRenderTarget(m_renderer.get(), kept ? m_frameTarget.get() : nullptr);
    m_composed = !kept;
    // m_redrawAll is read only after frameTarget, which may have just set it.
    const ChangedAreas changed = kept && !m_redrawAll ? changedAreas(target) : ChangedAreas{true, {target}};
    m_redrawAll = false;
    m_frameChanged = changed.everything || !changed.areas.empty();
    redraw(changed.everything ? std::vector<PixelRect>{target} : changed.areas);
    // This frame's record becomes the one the next frame compares with; the older one is cleared
    // when that frame starts.
    std::swap(m_previous, m_current);
    if (!kept) m_redrawAll = true;
}

ChangedAreas Renderer::changedAreas(const PixelRect& target) const {
    const FrameRecord &was = m_previous, &now = m_current;
    // Two items match when they hold equally many commands and these agree pair by pair, in order.
    ChangedAreas changed = findChangedAreas(was.items, now.items, [&](std::size_t p, std::size_t c) {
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
            // The union differs from the area only when the box sticks out of it. Area 0,0 50 x 50
            // and box 40,40 20 x 20 unite to 60 x 60, so the whole box is added. That growth may
            // cut into another such item, hence passes until one adds nothing.
            for (const PixelRect& a : changed.areas)
                if (a.intersects(box) && a.unite(box) != a) {
                    changed.areas.push_back(box);
                    grew = true;
                    // Leaving at once is required: push_back may have moved the vector this loop
                    // walks.
                    break;
                }
        }
        if (grew) mergeAreas(changed.areas);
    }
    long long area = 0;
    for (const PixelRect& a : changed.areas) area += a.area();
    // Past half the target a single full pass is used: for 720 x 1280, more than 460800 pixels.
    if (area * 2 > target.area()) changed = {true, {target}};
    return changed;
}

void Renderer::redraw(const std::vector<PixelRect>& areas) {
    m_redrawnPixels = 0;
    for (const PixelRect& area : areas) {
        m_redrawnPixels += area.area();
        SDL_Rect a{area.x, area.y, area.w, area.h};
        SDL_RenderSetClipRect(m_renderer.get(), &a);
        // Black replaces the old pixels without blending; otherwise translucent items would build
        // up over their own last drawing.
        SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
        SDL_RenderFillRect(m_renderer.get(), &a);
        for (std::size_t i = 0; i < m_current.items.size(); ++i) {
            if (!m_current.items[i].box.intersects(area)) continue;
            for (std::size_t k = m_current.ranges[i].first; k < m_current.ranges[i].second; ++k)
                execute(m_current.commands[k], area);
        }
    }
    // execute leaves its own clip and blend mode set, so both are put back for later drawing.
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer.get(), SDL_BLENDMODE_BLEND);
}

// Copies the kept frame to the window, at most once per drawFrame. Trees from drawOver are drawn
// on the window afterwards, so they never enter the kept frame.
void Renderer::compose() {
    if (m_composed) return;
    m_composed = true;
    SDL_SetRenderTarget(m_renderer.get(), nullptr);
    SDL_RenderSetClipRect(m_renderer.get(), nullptr);
    SDL_RenderCopy(m_renderer.get(), m_frameTarget.get(), nullptr, nullptr);
}

} // namespace pw
