// SPDX-License-Identifier: MIT
#include "storage/scene_slots.h"

#include <charconv>

// Builds the store keys of a slot, formats slot numbers and parses the page field. The functions
// keep no state, and slot numbers go into the keys as given, without a range check.
std::string SceneDataKey(int n) { return "SceneData" + std::to_string(n); }
std::string SceneTitleKey(int n) { return "SceneTitle" + std::to_string(n); }
std::string SceneImageKey(int n) { return "SceneImage" + std::to_string(n); }

std::string FormatSlotNumber(int number) {
    if (number == 0) return {};
    // Widened before negating, since the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // With 2997, three digits remain at i = 1, giving "2,997".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return number < 0 ? "-" + out : out;
}

std::optional<int> ParsePageNumber(std::string_view text) {
    int page = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    if (page < 1 || page > SceneSlots::iSavePageMax) return std::nullopt;
    return page;
}
