// SPDX-License-Identifier: MIT
#include "platform/image/soft_blur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace pw {
namespace {

// One box blur along a line of n pixels whose channels sit `stride` bytes apart: a running sum,
// so the cost does not grow with the radius.
void boxLine(const std::uint8_t* in, std::uint8_t* out, int n, std::size_t stride, int radius) {
    // `in` and `out` must not overlap: the running sum still reads pixels up to `radius` behind
    // the one just written.
    const int window = 2 * radius + 1;
    // Clamping the index repeats the end pixels, and also lets the radius exceed the length of the
    // line.
    auto at = [&](int i, int c) { return int(in[std::size_t(std::clamp(i, 0, n - 1)) * stride + c]); };
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += at(i, c);
        for (int i = 0; i < n; ++i) {
            // Adding half the window rounds to nearest. With radius 1 and values 0, 0, 90 the
            // middle pixel gets (90 + 1) / 3 = 30.
            out[std::size_t(i) * stride + c] = std::uint8_t((sum + window / 2) / window);
            // Slides the window one pixel on: the one entering on the right is added, the one
            // leaving on the left taken off.
            sum += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

} // namespace

// Returns an unchanged copy when the radius or the number of passes is zero or less.
Image blurred(const Image& src, int radius, int passes) {
    Image a = src;
    if (a.empty() || radius <= 0) return a;
    Image b(a.width, a.height);
    const std::size_t row = std::size_t(a.width) * 4;
    // Each pass goes from a to b along the rows and back from b to a along the columns, so the
    // result is in `a` whatever the number of passes. For columns, the stride between neighbours
    // is a whole row.
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < a.height; ++y) boxLine(a.rgba.data() + y * row, b.rgba.data() + y * row, a.width, 4, radius);
        for (int x = 0; x < a.width; ++x) boxLine(b.rgba.data() + x * 4, a.rgba.data() + x * 4, a.height, row, radius);
    }
    return a;
}

Image resizedBilinear(const Image& src, int width, int height) {
    // Negative sizes count as 0 and give an empty picture.
    Image out(std::max(width, 0), std::max(height, 0));
    if (src.empty() || out.empty()) return out;
    // Source position of each destination pixel centre, and its two neighbours with weights.
    struct Tap {
        int i0, i1;
        float w1;
    };
    // The taps are worked out once per axis and shared by all rows or columns.
    auto taps = [](int from, int to) {
        std::vector<Tap> t(static_cast<std::size_t>(to));
        const float scale = float(from) / float(to);
        for (int i = 0; i < to; ++i) {
            // The half-pixel shifts line up centres: from 2 to 4 pixels the positions are -0.25,
            // 0.25, 0.75 and 1.25, clamped to 0, 0.25, 0.75 and 1. Being never negative, s can be
            // floored by the plain int cast below.
            float s = std::clamp((float(i) + 0.5f) * scale - 0.5f, 0.f, float(from - 1));
            int i0 = int(s);
            // At the last source pixel both neighbours are the same one, so nothing is read past
            // the end.
            t[std::size_t(i)] = {i0, std::min(i0 + 1, from - 1), s - float(i0)};
        }
        return t;
    };
    const std::vector<Tap> xs = taps(src.width, width), ys = taps(src.height, height);
    for (int y = 0; y < height; ++y) {
        const Tap& ty = ys[std::size_t(y)];
        const std::uint8_t* r0 = src.pixel(0, ty.i0);
        const std::uint8_t* r1 = src.pixel(0, ty.i1);
        std::uint8_t* o = out.pixel(0, y);
        for (int x = 0; x < width; ++x, o += 4) {
            const Tap& tx = xs[std::size_t(x)];
            for (int c = 0; c < 4; ++c) {
                float top = r0[tx.i0 * 4 + c] + (r0[tx.i1 * 4 + c] - r0[tx.i0 * 4 + c]) * tx.w1;
                float bottom = r1[tx.i0 * 4 + c] + (r1[tx.i1 * 4 + c] - r1[tx.i0 * 4 + c]) * tx.w1;
                // The cast truncates, so adding 0.5 first rounds to nearest.
                o[c] = std::uint8_t(std::clamp(top + (bottom - top) * ty.w1 + 0.5f, 0.f, 255.f));
            }
        }
    }
    return out;
}

Image shrunkByArea(const Image& src, int fromX, int fromY, int fromW, int fromH, int width, int height) {
    Image out(std::max(width, 0), std::max(height, 0));
    // A part that is empty or reaches outside the source is not cropped to fit: `out` goes back
    // with nothing drawn into it.
    if (src.empty() || out.empty() || fromW <= 0 || fromH <= 0 || fromX < 0 || fromY < 0 ||
        fromX + fromW > src.width || fromY + fromH > src.height)
        return out;
    // Each destination pixel's source interval, as the first source pixel and the share of each
    // pixel it covers (the shares add up to 1).
    struct Span {
        int first = 0;
        std::vector<float> weights;
    };
    // From 5 to 2 pixels, k is 2.5: the first span covers pixels 0 to 2 with shares 0.4, 0.4 and
    // 0.2, the second pixels 2 to 4 with 0.2, 0.4 and 0.4.
    auto spans = [](int from, int to) {
        std::vector<Span> s(static_cast<std::size_t>(to));
        const double k = double(from) / double(to);
        for (int i = 0; i < to; ++i) {
            const double a = i * k, b = (i + 1) * k;
            Span& sp = s[std::size_t(i)];
            sp.first = std::min(int(a), from - 1);
            // ceil(b) - 1 leaves out a pixel the interval merely touches when b is whole. The
            // clamp keeps at least one pixel and guards against b rounding past the end.
            const int last = std::clamp(int(std::ceil(b)) - 1, sp.first, from - 1);
            for (int j = sp.first; j <= last; ++j) {
                double cover = std::min(b, j + 1.0) - std::max(a, double(j));
                sp.weights.push_back(float(std::max(cover, 0.0) / (b - a)));
            }
        }
        return s;
    };
    const std::vector<Span> xs = spans(fromW, width), ys = spans(fromH, height);
    // Rows first, into premultiplied sums; then columns.
    std::vector<float> rows(std::size_t(fromH) * std::size_t(width) * 4);
    for (int y = 0; y < fromH; ++y) {
        const std::uint8_t* in = src.pixel(fromX, fromY + y);
        float* o = &rows[std::size_t(y) * std::size_t(width) * 4];
        for (int x = 0; x < width; ++x, o += 4) {
            const Span& sp = xs[std::size_t(x)];
            for (std::size_t j = 0; j < sp.weights.size(); ++j) {
                const std::uint8_t* p = in + (std::size_t(sp.first) + j) * 4;
                // Colour is weighted by coverage times alpha. An opaque 200 and a fully
                // transparent pixel, half each, sum to 25500 with alpha 127.5; the division at the
                // end gives 200 again, not 100.
                const float wa = sp.weights[j] * float(p[3]);
                o[0] += wa * float(p[0]);
                o[1] += wa * float(p[1]);
                o[2] += wa * float(p[2]);
                o[3] += wa;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        const Span& sp = ys[std::size_t(y)];
        std::uint8_t* o = out.pixel(0, y);
        for (int x = 0; x < width; ++x, o += 4) {
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t j = 0; j < sp.weights.size(); ++j) {
                // Row 0 of `rows` is source row fromY, so the span's index needs no offset here.
                const float* p = &rows[((std::size_t(sp.first) + j) * std::size_t(width) + std::size_t(x)) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += sp.weights[j] * p[c];
            }
            const float a = sum[3];
            // No alpha means no colour to recover, and the division below would be by zero.
            if (a <= 0.f) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(std::clamp(sum[c] / a + 0.5f, 0.f, 255.f));
            o[3] = std::uint8_t(std::clamp(a + 0.5f, 0.f, 255.f));
        }
    }
    return out;
}

} // namespace pw
