// SPDX-License-Identifier: MIT
#include "platform/engine/focus_ring.h"

#include <cmath>

#include "platform/image/image.h"
#include "platform/input/input.h"
#include "platform/screen/resources.h"

namespace pw {
namespace {
// Builds four tinted bars from one white sprite and, on each update, lays them around the node
// that has the keyboard focus, or switches their shared root off when there is none.
constexpr float kThickness = 7;   // layout units
constexpr float kGap = 5;         // between the button and the frame
constexpr Color kPink{0.949f, 0.482f, 0.651f, 1};   // the game's buttons' pink
} // namespace

FocusRing::FocusRing(Resources& resources) {
    Image white(4, 4);
    for (auto& b : white.rgba) b = 255;
    SpriteRef sprite = resources.spriteFromImage(std::move(white), "KeyboardFocus", {0, 0, 4, 4}, 1);
    for (Node*& bar : m_bars) {
        bar = m_root->addChild(std::make_unique<Node>("KeyboardFocusBar"));
        Picture& p = bar->addPicture();
        p.setSprite(sprite);
        p.tint = kPink;
        p.raycastTarget = false;
    }
    m_root->setActive(false);
}

void FocusRing::update(const Input& input, const FrameTime& t) {
    Node* focus = input.keyboardFocus();
    m_root->setActive(focus != nullptr);
    // With no focus the bars keep their last place, unseen under the inactive root.
    if (!focus) return;
    Rect r = focus->worldRect();
    // A 100 by 40 button at (0, 0) gives l = b = -5, w = 110, h = 50, so the top bar is {-12, 45,
    // 124, 7}.
    float l = r.x - kGap, b = r.y - kGap, w = r.w + 2 * kGap, h = r.h + 2 * kGap;
    // Top, bottom, left, right; the side bars span the corners.
    const Rect bars[4] = {{l - kThickness, b + h, w + 2 * kThickness, kThickness},
                          {l - kThickness, b - kThickness, w + 2 * kThickness, kThickness},
                          {l - kThickness, b, kThickness, h},
                          {l + w, b, kThickness, h}};
    // Swings between 0.6 and 1, one breath in about 1.6 seconds of real time.
    float alpha = 0.8f + 0.2f * float(std::sin(t.realTime * 4.0));
    for (int i = 0; i < 4; ++i) {
        // The position is the bar's centre, hence the half sizes: that top bar goes to (50, 48.5).
        m_bars[i]->setLocalPosition({bars[i].x + bars[i].w / 2, bars[i].y + bars[i].h / 2, 0});
        m_bars[i]->setSize({bars[i].w, bars[i].h});
        m_bars[i]->picture()->tint.a = alpha;
    }
}

} // namespace pw
