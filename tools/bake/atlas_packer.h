// SPDX-License-Identifier: MIT
#pragma once
// Rectangle packing for sprite atlases: MaxRects with best-short-side fit, trying bin sizes from
// small to large. The same input always gives the same layout.

#include <string>
#include <vector>

#include "platform/base/result.h"

namespace pw::bake {

struct PackItem {
    std::string name;   // breaks ties in the packing order, so the layout is deterministic
    int w = 0, h = 0;
};

struct PackedRect {
    int x = 0, y = 0;   // where the item's top-left pixel (inside its padding) goes
};

struct PackResult {
    int width = 0, height = 0;        // atlas size, trimmed to what is used
    std::vector<PackedRect> places;   // one per item, in input order
};

/// Packs the items with `padding` transparent pixels around each; fails when they cannot fit in
/// maxSide x maxSide.
Result<PackResult> packRects(const std::vector<PackItem>& items, int padding, int maxSide);

/// One bin of a set too large for one: its layout and which items it holds (input indexes, rising).
struct PackedPage {
    PackResult layout;                 // places in the order of `items`
    std::vector<std::size_t> items;
};

/// Packs the items into as many bins of at most maxSide x maxSide as they need, filling the first
/// bin before the next; fails only when one item is larger than a bin.
Result<std::vector<PackedPage>> packPages(const std::vector<PackItem>& items, int padding, int maxSide);

} // namespace pw::bake
