// SPDX-License-Identifier: MIT
#pragma once
// The scene editor's categories in one table: placement, deletion, renaming and storage all read
// a category's letter, tag, template, node-name prefix and depth base from here, so the category
// of a node is always known from the list that holds it, never guessed from a picture's name.
// The interface sprites the editor switches between sit next to it.

#include <array>
#include <string_view>

/// Scene categories as the item menu numbers them.
namespace SceneCategory {
inline constexpr int Avatar = 0, Etc = 1, Pet = 2, SpeechBubble = 3, Font = 4, Background = 5;
/// Categories that hold placed nodes (0..4).
inline constexpr int kPlacedCount = 5;
inline constexpr int kTabCount = 6;
} // namespace SceneCategory

/// Fold states of the item menu (iMenuClothes).
namespace MenuFold {
inline constexpr int Folded = 0, Unfolded = 1, Folding = 2, Unfolding = 3;
} // namespace MenuFold

struct SceneCategoryRow {
    int index;
    char letter;              // catalogue letter; 0 for avatars, which come from the avatar slots
    std::string_view tag;     // tag of the template's nodes
    std::string_view prefab;  // template a placed node is made from
    std::string_view prefix;  // node name = prefix + list index
    int depthSlot;            // k of the depth value i + 900 + iMaxItemCount * k (items only)
};

inline constexpr std::array<SceneCategoryRow, SceneCategory::kPlacedCount> kSceneCategories = {{
    {SceneCategory::Avatar, 0, "Avatar", "Prefab/Image_Avatar", "Image_Avatar", 0},
    {SceneCategory::Etc, 'B', "Etc", "Prefab/Image_Etc", "Image_Etc", 3},
    {SceneCategory::Pet, 'C', "Pet", "Prefab/Image_Pet", "Image_Pet", 2},
    {SceneCategory::SpeechBubble, 'D', "SpeechBubble", "Prefab/Image_SpeechBubble", "Image_SpeechBubble", 1},
    {SceneCategory::Font, 'E', "Font", "Prefab/Image_Font", "Image_Font", 5},
}};

/// Template of an avatar drawn from a stored scene (its figure comes with it).
inline constexpr std::string_view kLoadAvatarPrefab = "Prefab/Image_LoadAvatar";

/// The row of a placed category, or null for the background and anything else.
inline const SceneCategoryRow* SceneCategoryOf(int c) {
    return c >= 0 && c < SceneCategory::kPlacedCount ? &kSceneCategories[std::size_t(c)] : nullptr;
}

/// Depth value (local z) of node i: avatars i, items i + 900 + iMaxItemCount * k.
inline int SceneDepthValue(int c, int i, int iMaxItemCount) {
    if (c == SceneCategory::Avatar) return i;
    const SceneCategoryRow* row = SceneCategoryOf(c);
    return row ? i + 900 + iMaxItemCount * row->depthSlot : 0;
}

/// Sprites of the interface atlas "UI" that the scene editor switches between.
namespace SceneSprite {
/// Tab of category c: 42 + 2c not selected, 43 + 2c selected (three digits).
inline constexpr int kTabBase = 42;
inline constexpr const char* kDelete = "068";
inline constexpr const char* kDeleteBackground = "069";
inline constexpr const char* kMirrorOff = "066";
inline constexpr const char* kMirrorOn = "067";
inline constexpr const char* kToggleUnfolded = "074";
inline constexpr const char* kToggleFolded = "075";
} // namespace SceneSprite
