// SPDX-License-Identifier: MIT
#include "platform/render/changed_area.h"

#include <algorithm>
#include <unordered_map>

namespace pw {

// Rectangles that only touch do not intersect: x 0 width 10 against x 10 width 5 leaves a width of
// 0.
bool PixelRect::intersects(const PixelRect& o) const { return !intersect(o).empty(); }

PixelRect PixelRect::intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Clamping keeps sizes from going negative when the two lie apart; the position then means
    // nothing.
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    // An empty rectangle adds nothing, so its position cannot stretch the box. This lets a union
    // be gathered starting from an empty one.
    if (o.empty()) return *this;
    if (empty()) return o;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Upper bound on the rectangles mergeAreas leaves.
constexpr std::size_t kMaxAreas = 6;

/// Positions (into `seq`) of one longest strictly increasing subsequence.
std::vector<std::size_t> longestIncreasing(const std::vector<std::size_t>& seq) {
    std::vector<std::size_t> tails;                 // positions of the smallest tail per length
    std::vector<std::size_t> before(seq.size(), SIZE_MAX);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        // The values at `tails` rise strictly, which the binary search needs. For {2, 0, 1},
        // position 1 replaces position 0, then position 2 is appended with position 1 before it,
        // giving positions {1, 2}.
        auto at = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                   [&](std::size_t pos, std::size_t v) { return seq[pos] < v; });
        if (at != tails.begin()) before[i] = *(at - 1);
        if (at == tails.end()) tails.push_back(i);
        else *at = i;
    }
    std::vector<std::size_t> out;
    // SIZE_MAX marks the start of a run, and also stands in for an empty input. The walk goes from
    // last to first, hence the reversal.
    for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

// Works in place and leaves rectangles that do not overlap. Each join removes one, so it ends.
void mergeAreas(std::vector<PixelRect>& rects) {
    bool joined = true;
    while (joined) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j)
                if (rects[i].intersects(rects[j])) {
                    rects[i] = rects[i].unite(rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    // Stops both loops: the erase shifted the indexes, and the grown rectangle may
                    // now reach ones already passed, so the search starts over.
                    joined = true;
                }
    }
    while (rects.size() > kMaxAreas) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Pixels the joined box would add that neither covers. Two 10x10 squares at x 0
                // and x 20 join to 30x10, so 300 - 200 = 100. Nothing overlaps by now, so waste is
                // not negative and -1 can mean none yet.
                long long waste = rects[i].unite(rects[j]).area() - rects[i].area() - rects[j].area();
                if (best < 0 || waste < best) best = waste, bi = i, bj = j;
            }
        rects[bi] = rects[bi].unite(rects[bj]);
        rects.erase(rects.begin() + std::ptrdiff_t(bj));
        mergeAreas(rects);   // the joined one may now overlap others
    }
}

// Matches items by key and marks the box of whatever appeared, vanished, changed or was reordered,
// then merges the marks. `same` takes a previous and a current position, in that order, and is
// asked only when the boxes are equal.
ChangedAreas findChangedAreas(const std::vector<DrawnItem>& previous, const std::vector<DrawnItem>& current,
                              const std::function<bool(std::size_t, std::size_t)>& same, PixelRect target) {
    ChangedAreas out;
    std::unordered_map<std::uint64_t, std::size_t> before;
    before.reserve(previous.size());
    // A repeated key makes the matching ambiguous, so the whole target is returned.
    for (std::size_t i = 0; i < previous.size(); ++i)
        if (!before.emplace(previous[i].key, i).second) return {true, {target}};
    std::vector<PixelRect> marks;
    std::vector<bool> kept(previous.size(), false);
    std::vector<std::size_t> order, orderAt;   // previous positions of kept items, in current order
    std::unordered_map<std::uint64_t, bool> seen;
    seen.reserve(current.size());
    for (std::size_t c = 0; c < current.size(); ++c) {
        if (!seen.emplace(current[c].key, true).second) return {true, {target}};
        auto it = before.find(current[c].key);
        if (it == before.end()) {
            marks.push_back(current[c].box);
            continue;
        }
        std::size_t p = it->second;
        kept[p] = true;
        if (!(previous[p].box == current[c].box) || !same(p, c)) {
            marks.push_back(current[c].box);
            // The old place needs drawing too, to show what the item covered there.
            marks.push_back(previous[p].box);
            continue;
        }
        order.push_back(p);
        orderAt.push_back(c);
    }
    for (std::size_t p = 0; p < previous.size(); ++p)
        if (!kept[p]) marks.push_back(previous[p].box);
    // Unchanged items that moved in the drawing order against the others: the longest run that
    // kept its order stands; each of the rest is drawn again where it lies.
    std::vector<std::size_t> stay = longestIncreasing(order);
    std::vector<bool> stays(order.size(), false);
    for (std::size_t s : stay) stays[s] = true;
    // With A, B, C before and C, A, B now, `order` is {2, 0, 1}; A and B stay and only C is
    // marked.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (!stays[i]) {
            marks.push_back(current[orderAt[i]].box);
            marks.push_back(previous[order[i]].box);
        }
    std::vector<PixelRect> rects;
    for (const PixelRect& m : marks) {
        PixelRect r = m.intersect(target);
        if (!r.empty()) rects.push_back(r);
    }
    if (rects.size() > 64) {   // many scattered changes: one box is as good
        PixelRect all;
        for (const PixelRect& r : rects) all = all.unite(r);
        rects = {all};
    }
    mergeAreas(rects);
    long long area = 0;
    for (const PixelRect& r : rects) area += r.area();
    // The areas are disjoint here, so no pixel counts twice. On a 100x100 target, 5000 changed
    // pixels keep their areas and 5001 give the whole target.
    if (area * 2 > target.area()) return {true, {target}};
    out.areas = std::move(rects);
    return out;
}

} // namespace pw
