// SPDX-License-Identifier: MIT
#pragma once
// Maps a rectangle of world space (layout units, y up) onto a pixel viewport (y down).

#include "platform/base/vec.h"

namespace pw {

struct Camera {
    Vec2 centre;                 // world point at the viewport's centre
    Vec2 worldSize{720, 1280};   // world extent shown
    Rect viewport;               // pixels in the target

    float scale() const { return worldSize.x > 0 ? viewport.w / worldSize.x : 1; }
    Vec2 toScreen(Vec2 w) const {
        float k = scale();
        return {viewport.x + viewport.w / 2 + (w.x - centre.x) * k, viewport.y + viewport.h / 2 - (w.y - centre.y) * k};
    }
    Vec2 toWorld(Vec2 s) const {
        float k = scale();
        return {centre.x + (s.x - viewport.x - viewport.w / 2) / k, centre.y - (s.y - viewport.y - viewport.h / 2) / k};
    }
    /// Letterboxed camera showing the reference screen whole inside a target of this size.
    static Camera letterbox(int targetW, int targetH, Vec2 reference = {720, 1280}) {
        float k = std::min(targetW / reference.x, targetH / reference.y);
        float w = reference.x * k, h = reference.y * k;
        return {{0, 0}, reference, {(targetW - w) / 2, (targetH - h) / 2, w, h}};
    }
};

} // namespace pw
