// SPDX-License-Identifier: MIT
#pragma once
// Penner easing curves: t in 0..1 maps to progress (may overshoot for Back curves).

#include <string_view>

namespace pw {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCirc, OutCirc, InBack, OutBack, InOutSine, OutBounce, OutElastic };

float applyEase(Ease ease, float t);
/// Name as written in layouts ("Linear", "InBack", ...); unknown names give Linear and false.
bool easeFromName(std::string_view name, Ease& out);

} // namespace pw
