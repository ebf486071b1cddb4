// SPDX-License-Identifier: MIT
#pragma once
// Sprites of the UI atlas ("Atlas/UI") that controllers switch at run time, by what they show.
// The atlas's sprite table (tools/content/ui/README.md) gives each number its picture; these
// names follow it, so a renumbered sprite changes here only.

namespace UiSprite {

inline constexpr const char* kMirrorOff = "066";         // mirror toggle off
inline constexpr const char* kMirrorOn = "067";          // mirror toggle on
inline constexpr const char* kRemoveUsable = "068";      // remove / delete-all button
inline constexpr const char* kRemoveUnusable = "069";    // greyed: the open category cannot be removed
inline constexpr const char* kLayerUsable = "070";       // layer switch button
inline constexpr const char* kLayerUnusable = "071";     // greyed: the open category has no layer switch
inline constexpr const char* kPaletteTabOpen = "084";    // colour window palette tab, open
inline constexpr const char* kPaletteTabClosed = "085";  // colour window palette tab, closed
inline constexpr const char* kAgeAcceptUsable = "088";   // age window accept button
inline constexpr const char* kAgeAcceptUnusable = "148"; // greyed at age 0

} // namespace UiSprite
