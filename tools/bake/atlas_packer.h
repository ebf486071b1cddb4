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

} // namespace pw::bake
