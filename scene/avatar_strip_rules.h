// SPDX-License-Identifier: MIT
#pragma once
// The avatar strip's arithmetic: which three slots a page shows, how a slot is labelled, what the
// page field accepts, and the drawing orders of the scene's avatars after renumbering.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace AvatarStrip {

inline constexpr int iSavePageMax = 999;
inline constexpr int iSlotMax = 3;
inline constexpr int iSaveDataMax = iSavePageMax * iSlotMax;   // 2997

struct Page {
    int iPage = 0;                  // 0-based; the player sees iPage + 1
    std::array<int, iSlotMax> slots{};
};

/// The page that shows slot d (clamped to the slots that exist), with its three slots.
Page PageOfSlot(int d);
/// The three slots of page p (0-based).
Page PageAt(int p);
/// A slot's label: its number + 1 with digit grouping and no leading zeros ("7", "1,000").
std::string SlotLabel(int slot);
/// The page field's text as a page number 1..iSavePageMax, or nothing (letters, empty, out of range).
std::optional<int> ParsePageNumber(std::string_view text);
/// Drawing order of a sprite of avatar i after renumbering: order modulo 100, plus 100 * i.
int RenumberedOrder(int order, int i);

} // namespace AvatarStrip
