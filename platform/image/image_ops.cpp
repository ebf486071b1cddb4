// SPDX-License-Identifier: MIT
#include "platform/image/image_ops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pw {
namespace {

// Clips a copy of size w x h from (sx, sy) in src to (dx, dy) in dst against both images.
struct Span2D {
    int sx, sy, dx, dy, w, h;
};

// Works out one rectangle that is valid in both images. `cut` treats a single axis and runs once
// for x and once for y. With from.x = -2, w = 8, dx = 1, a source 10 wide and a destination 5
// wide, the start moves to sx = 0, dx = 3 with 6 columns left, and the destination edge then trims
// that to 2.
Span2D clip(const Image& src, PixelRect from, const Image& dst, int dx, int dy) {
    int sx = from.x, sy = from.y, w = from.w, h = from.h;
    auto cut = [](int& s, int& d, int& len, int sLimit, int dLimit) {
        // Both starts move by the same amount, so each source pixel still lands where it would
        // have landed unclipped.
        if (s < 0) { d -= s; len += s; s = 0; }
        if (d < 0) { s -= d; len += d; d = 0; }
        // Goes negative when a start lies beyond its limit; the return below turns that into 0,
        // which blit takes as nothing to do.
        len = std::min({len, sLimit - s, dLimit - d});
    };
    cut(sx, dx, w, src.width, dst.width);
    cut(sy, dy, h, src.height, dst.height);
    return {sx, sy, dx, dy, std::max(w, 0), std::max(h, 0)};
}

} // namespace

void premultiply(Image& image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        // Adding 127 rounds to nearest instead of down: colour 3 at alpha 128 gives 511 / 255 = 2,
        // where plain division gives 1.
        for (int c = 0; c < 3; ++c) image.rgba[i + c] = std::uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

void unpremultiply(Image& image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c)
            image.rgba[i + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (image.rgba[i + c] * 255 + a / 2) / a));
    }
}

Image crop(const Image& src, PixelRect rect) {
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.w, src.width), y1 = std::min(rect.y + rect.h, src.height);
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    blit(src, {x0, y0, out.width, out.height}, out, 0, 0);
    return out;
}

void blit(const Image& src, PixelRect from, Image& dst, int dstX, int dstY) {
    Span2D s = clip(src, from, dst, dstX, dstY);
    if (s.w == 0 || s.h == 0) return;
    // Goes row by row because the two images may differ in width. memcpy forbids overlap, so
    // source and destination areas must not share pixels.
    for (int row = 0; row < s.h; ++row)
        std::memcpy(dst.pixel(s.dx, s.dy + row), src.pixel(s.sx, s.sy + row), std::size_t(s.w) * 4);
}

void blit(const Image& src, Image& dst, int dstX, int dstY) {
    blit(src, {0, 0, src.width, src.height}, dst, dstX, dstY);
}

bool isFullyTransparent(const Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0) return false;
    return true;
}

bool sameWithin(const Image& a, const Image& b, int tolerance) {
    // The buffer sizes are compared too, because the loop is bounded by a's size alone and indexes
    // b with it.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return false;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int aa = a.rgba[i + 3], ba = b.rgba[i + 3];
        if (std::abs(aa - ba) > tolerance) return false;
        for (int c = 0; c < 3; ++c) {
            // At alpha 2, colours 255 and 0 premultiply to 2 and 0, so a tolerance of 2 accepts
            // them despite the raw difference of 255.
            int pa = (a.rgba[i + c] * aa + 127) / 255, pb = (b.rgba[i + c] * ba + 127) / 255;
            if (std::abs(pa - pb) > tolerance) return false;
        }
    }
    return true;
}

} // namespace pw
