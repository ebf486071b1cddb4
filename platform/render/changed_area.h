// SPDX-License-Identifier: MIT
#pragma once
// Which parts of the screen a frame must draw again, from what the last frame drew and what this
// one draws. Most frames of an editor change a small area (a dragged sticker, a pulsing button)
// or nothing; drawing only those areas keeps a screen full of stickers cheap.

#include <cstdint>
#include <functional>
#include <vector>

namespace pw {

/// Whole pixels, x and y inclusive, x + w and y + h exclusive.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : (long long)w * h; }
    bool intersects(const PixelRect& o) const;
    PixelRect intersect(const PixelRect& o) const;
    PixelRect unite(const PixelRect& o) const;   // the bounding box; an empty side is ignored
    PixelRect grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
    bool operator==(const PixelRect&) const = default;
};

/// One drawn thing (a node's picture, its text, ...): a key unique within a frame and the pixels
/// it can touch.
struct DrawnItem {
    std::uint64_t key = 0;
    PixelRect box;
};

/// Areas to draw again, a few disjoint-or-not rectangles inside the target. Every pixel whose
/// colour may differ from the last frame lies in one of them.
struct ChangedAreas {
    bool everything = false;
    std::vector<PixelRect> areas;
};

/// `same(p, c)`: whether previous item p and current item c, of one key and box, draw exactly alike.
/// An item that appears, goes, changes or moves in the drawing order against the others marks
/// its old and new boxes. Keys repeated within a frame, or changes covering most of the target,
/// ask for everything.
ChangedAreas findChangedAreas(const std::vector<DrawnItem>& previous, const std::vector<DrawnItem>& current,
                              const std::function<bool(std::size_t, std::size_t)>& same, PixelRect target);

/// Joins overlapping rectangles (the result has none), and more until a few remain.
void mergeAreas(std::vector<PixelRect>& rects);

} // namespace pw
