// SPDX-License-Identifier: MIT
#include "scene/avatar_strip_rules.h"

#include <algorithm>
#include <charconv>

namespace AvatarStrip {

Page PageAt(int p) {
    p = std::clamp(p, 0, iSavePageMax - 1);
    return Page{p, {iSlotMax * p, iSlotMax * p + 1, iSlotMax * p + 2}};
}

// Integer division finds the page: slot 7 gives page 2, with slots 6, 7 and 8.
Page PageOfSlot(int d) { return PageAt(std::clamp(d, 0, iSaveDataMax - 1) / iSlotMax); }

std::string SlotLabel(int slot) {
    std::string digits = std::to_string(slot + 1);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1000" at i = 1 has three
        // left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::optional<int> ParsePageNumber(std::string_view text) {
    int a = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), a);
    // The end check refuses trailing characters, as in "12a"; a number too big for int sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (a < 1 || a > iSavePageMax) return std::nullopt;
    return a;
}

int RenumberedOrder(int order, int i) {
    int rest = order % 100;
    // In C++ a negative order leaves a negative remainder: -5 becomes 95 here.
    if (rest < 0) rest += 100;
    return rest + 100 * i;
}

} // namespace AvatarStrip
