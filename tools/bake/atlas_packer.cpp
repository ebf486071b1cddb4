// SPDX-License-Identifier: MIT
#include "tools/bake/atlas_packer.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>

namespace pw::bake {
namespace {

// Places rectangles in bins without overlap, either as one trimmed layout or as several pages.
// packingOrder fixes the sequence, MaxRects finds each item a spot from its list of free space,
// and tryPack runs that sequence against one bin size. packRects calls tryPack on bins of rising
// area until one holds everything, while packPages fills full-size bins greedily and hands each
// bin's share to packRects to shrink it. Sorting has to come before placing, because a placed
// rectangle is never moved.
struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    bool overlaps(const Rect& o) const { return o.x < x + w && x < o.x + o.w && o.y < y + h && y < o.y + o.h; }
};

// Free rectangles may overlap one another; together they cover the unused space, and none lies
// inside another. A placement must therefore be cut out of each one it touches, not only the one
// it was chosen from.
class MaxRects {
public:
    MaxRects(int w, int h) : m_free{{0, 0, w, h}} {}

    // Picks the free rectangle whose tighter leftover is smallest. For a 30x20 item, a 100x25
    // space leaves 70 and 5 and so beats a 40x40 space, which leaves 10 and 20. A failed insert
    // leaves the free list as it was, which lets packPages go on with later items.
    std::optional<Rect> insert(int w, int h) {
        const Rect* best = nullptr;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        for (const Rect& f : m_free) {
            if (f.w < w || f.h < h) continue;
            int dw = f.w - w, dh = f.h - h;
            int s = std::min(dw, dh), l = std::max(dw, dh);
            // Position as the last tie-break keeps the choice independent of the list's order.
            if (s < bestShort || (s == bestShort && (l < bestLong || (l == bestLong && before(f, *best))))) {
                best = &f;
                bestShort = s;
                bestLong = l;
            }
        }
        if (!best) return std::nullopt;
        // The position is copied out before splitFree clears the list that best points into.
        Rect placed{best->x, best->y, w, h};
        splitFree(placed);
        return placed;
    }

private:
    static bool before(const Rect& a, const Rect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

    void splitFree(const Rect& used) {
        std::vector<Rect> next;
        for (const Rect& f : m_free) {
            if (!f.overlaps(used)) {
                next.push_back(f);
                continue;
            }
            // Each leftover strip spans the full height or width of the old rectangle, so strips
            // overlap at the corners. With 30x20 taken from the top-left of a 100x100 space, the
            // right strip is 70x100 and the lower one 100x80.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        // Drop free rectangles that another one contains (keep one of two equal ones).
        m_free.clear();
        for (std::size_t i = 0; i < next.size(); ++i) {
            bool redundant = false;
            for (std::size_t j = 0; j < next.size() && !redundant; ++j)
                if (i != j && next[j].contains(next[i]) && (!next[i].contains(next[j]) || j < i)) redundant = true;
            if (!redundant) m_free.push_back(next[i]);
        }
    }

    std::vector<Rect> m_free;
};

// Big first, name last: the usual MaxRects order, made total.
std::vector<std::size_t> packingOrder(const std::vector<PackItem>& items) {
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackItem &p = items[a], &q = items[b];
        int pm = std::max(p.w, p.h), qm = std::max(q.w, q.h);
        if (pm != qm) return pm > qm;
        int pn = std::min(p.w, p.h), qn = std::min(q.w, q.h);
        if (pn != qn) return pn > qn;
        return p.name < q.name;
    });
    return order;
}

// Tries one bin size; the places are in input order.
std::optional<PackResult> tryPack(const std::vector<PackItem>& items, const std::vector<std::size_t>& order,
                                  int padding, int binW, int binH) {
    MaxRects bin(binW, binH);
    PackResult result;
    result.places.resize(items.size());
    for (std::size_t i : order) {
        // Padding is counted on both sides: a 10x6 item with padding 2 reserves 14x10, and in the
        // bin's top-left corner its own pixels start at (2, 2). The used size includes the far
        // padding too.
        auto r = bin.insert(items[i].w + 2 * padding, items[i].h + 2 * padding);
        if (!r) return std::nullopt;
        result.places[i] = {r->x + padding, r->y + padding};
        result.width = std::max(result.width, r->x + r->w);
        result.height = std::max(result.height, r->y + r->h);
    }
    return result;
}

} // namespace

Result<PackResult> packRects(const std::vector<PackItem>& items, int padding, int maxSide) {
    if (items.empty()) return fail("nothing to pack");
    long long area = 0;
    int widest = 0, tallest = 0;
    for (const PackItem& it : items) {
        if (it.w <= 0 || it.h <= 0) return fail("\"", it.name, "\" is empty");
        int w = it.w + 2 * padding, h = it.h + 2 * padding;
        area += (long long)w * h;
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    if (widest > maxSide || tallest > maxSide) return fail("a picture is larger than ", std::to_string(maxSide), " pixels");

    const std::vector<std::size_t> order = packingOrder(items);

    // Candidate bins: powers of two (and maxSide) from small to large, squarer first.
    std::vector<int> sides;
    for (int s = 32; s < maxSide; s *= 2) sides.push_back(s);
    sides.push_back(maxSide);
    std::vector<std::pair<int, int>> bins;
    // Area is only a lower bound, so a bin that passes here may still fail in tryPack.
    for (int w : sides)
        for (int h : sides)
            if (w >= widest && h >= tallest && (long long)w * h >= area) bins.emplace_back(w, h);
    // Equal areas go to the squarer bin, then to the wider: 64x64 precedes 128x32, which precedes
    // 32x128.
    std::sort(bins.begin(), bins.end(), [](auto a, auto b) {
        long long aa = (long long)a.first * a.second, ba = (long long)b.first * b.second;
        if (aa != ba) return aa < ba;
        int ad = std::abs(a.first - a.second), bd = std::abs(b.first - b.second);
        if (ad != bd) return ad < bd;
        return a.first > b.first;
    });
    for (auto [w, h] : bins)
        if (auto packed = tryPack(items, order, padding, w, h)) return std::move(*packed);
    return fail("the pictures do not fit in ", std::to_string(maxSide), "x", std::to_string(maxSide));
}

Result<std::vector<PackedPage>> packPages(const std::vector<PackItem>& items, int padding, int maxSide) {
    if (items.empty()) return fail("nothing to pack");
    // Fill one full-size bin in packing order; what does not fit waits for the next bin. Each
    // bin's items are then packed again into the smallest bin that holds them.
    std::vector<std::size_t> left = packingOrder(items);
    std::vector<PackedPage> pages;
    // Each round places at least the first item left, since an empty bin takes whatever passes the
    // size check, so the loop ends.
    while (!left.empty()) {
        MaxRects bin(maxSide, maxSide);
        std::vector<std::size_t> here, later;
        for (std::size_t i : left) {
            if (items[i].w + 2 * padding > maxSide || items[i].h + 2 * padding > maxSide)
                return fail("\"", items[i].name, "\" is larger than ", std::to_string(maxSide), " pixels");
            (bin.insert(items[i].w + 2 * padding, items[i].h + 2 * padding) ? here : later).push_back(i);
        }
        // Rising indexes make places[k] in the layout belong to items[k] of the page. Packing is
        // unaffected, as packRects sorts again for itself.
        std::sort(here.begin(), here.end());
        std::vector<PackItem> subset;
        for (std::size_t i : here) subset.push_back(items[i]);
        auto packed = packRects(subset, padding, maxSide);
        if (!packed) return fail(packed.error());
        pages.push_back({std::move(*packed), std::move(here)});
        left = std::move(later);
    }
    return pages;
}

} // namespace pw::bake
