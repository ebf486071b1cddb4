// SPDX-License-Identifier: MIT
#pragma once
// The scene save slots: 999 pages of 3, numbered from 0 and shown from 1, and the store keys of a
// slot. Pure helpers, so the window's arithmetic can be tested on its own.

#include <optional>
#include <string>
#include <string_view>

namespace SceneSlots {
inline constexpr int iSavePageMax = 999;
inline constexpr int iSlotMax = 3;
inline constexpr int iSaveDataMax = iSavePageMax * iSlotMax;   // 2997
/// The text of a free slot (also the default of a missing "SceneData" key).
inline constexpr std::string_view kEmpty = "empty";
/// Longest title in characters (code points). Long enough for any sentence a child types, short
/// enough that the three titles of a page stay quick to draw.
inline constexpr int kTitleMaxLength = 200;
/// A full scene (5 avatars, 600 objects) stores about 22 KB of text, and under 90 KB with every
/// bubble holding 40 characters; anything far above that is refused as damaged, unread.
inline constexpr std::size_t kSceneTextLimit = 4u << 20;
/// Longest thumbnail text (a 320 x 360 JPEG at quality 75 is 20 to 60 KB).
inline constexpr std::size_t kImageTextLimit = 2u << 20;
} // namespace SceneSlots

std::string SceneDataKey(int n);
std::string SceneTitleKey(int n);
std::string SceneImageKey(int n);

/// A number formatted like "{0:#,###}": digits grouped by thousands with commas; 0 gives "".
std::string FormatSlotNumber(int number);

/// The page typed into the page field, 1..999; nothing for text that is not such a whole number.
std::optional<int> ParsePageNumber(std::string_view text);

/// The first slot of the page holding slot n.
inline int FirstSlotOfPage(int n) { return n - n % SceneSlots::iSlotMax; }
