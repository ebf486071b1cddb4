// SPDX-License-Identifier: MIT
#include "platform/time/ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace pw {
namespace {
// Turns linear progress into eased progress with one closed formula per curve, and finds a curve
// by its layout name. Nothing here keeps state. Values of t at or beyond either end are settled
// before a formula is chosen.
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float applyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    // Gives the exact end value; OutElastic's formula alone would yield about 1.0005 at t = 1.
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    // Dips below 0 first: t = 0.5 gives 0.25 × (1.35079 − 1.70158), about −0.088.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { float u = t - 1; return u * u * ((kBack + 1) * u + kBack) + 1; }
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutBounce: return outBounce(t);
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

bool easeFromName(std::string_view name, Ease& out) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 11> kNames{{
        {"Linear", Ease::Linear}, {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc},
        {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutSine", Ease::InOutSine},
        {"OutBounce", Ease::OutBounce}, {"OutElastic", Ease::OutElastic},
    }};
    for (auto& [n, e] : kNames) {
        if (n == name) { out = e; return true; }
    }
    out = Ease::Linear;
    return false;
}

} // namespace pw
