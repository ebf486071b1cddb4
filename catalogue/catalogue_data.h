// SPDX-License-Identifier: MIT
#pragma once
// The read-only item lists behind both editors, as loaded from "Data/Avatar" + letter,
// "Data/Scene" + letter and the two count assets.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace pw { class Resources; }

/// One avatar category's list.
struct AvatarData {
    struct Contents {
        int32_t iNumber = 0;      // never read by the editors
        std::string sCode;        // item code (A..U) or colour (V, W, X)
        int32_t iXPosition = 0;   // local x of the worn item's layer (negated when mirrored)
        int32_t iYPosition = 0;
    };
    std::vector<Contents> Llist;
};

/// One scene-object category's list.
struct SceneData {
    struct Contents {
        int32_t iNumber = 0;
        std::string sCode;   // item code; "#RRGGBB" for colour backgrounds and bubble text colours
        int32_t iWidth = 0, iHeight = 0;
        int32_t iWidthCollider = 0, iHeightCollider = 0;
        int32_t iOffsetX = 0, iOffsetY = 0;
        int32_t iXPosition = 0, iYPosition = 0;
    };
    std::vector<Contents> Llist;
};

/// Number of grid buttons per category, indexed by category.
struct CategoryItemCount {
    std::vector<int32_t> iItemCount;
};

/// The language (index of the message table, 0 English) of each text sticker of list E, in list
/// order, from "Data/SceneFontLanguage"; the grid shows the player's own first.
struct StickerLanguages {
    std::vector<int32_t> iLanguage;
};
inline constexpr std::string_view kStickerLanguagePath = "Data/SceneFontLanguage";

inline constexpr int kAvatarCategoryCount = 24;   // A..X
inline constexpr int kSceneCategoryCount = 5;     // B..F
inline constexpr int kWearableCategoryCount = 21; // A..U

pw::Result<AvatarData> ParseAvatarData(std::string_view json, std::string_view source = "AvatarData");
pw::Result<SceneData> ParseSceneData(std::string_view json, std::string_view source = "SceneData");
pw::Result<CategoryItemCount> ParseCategoryItemCount(std::string_view json, std::string_view source = "CategoryItemCount");
pw::Result<StickerLanguages> ParseStickerLanguages(std::string_view json, std::string_view source = "StickerLanguages");

/// Loads one asset by resource path ("Data/AvatarB"); the error names the path and the fault.
pw::Result<AvatarData> LoadAvatarData(pw::Resources& res, std::string_view path);
pw::Result<SceneData> LoadSceneData(pw::Resources& res, std::string_view path);
pw::Result<CategoryItemCount> LoadCategoryItemCount(pw::Resources& res, std::string_view path);
pw::Result<StickerLanguages> LoadStickerLanguages(pw::Resources& res);

/// The order of a grid's buttons as entry indices 0..count-1: the entries in `language` first,
/// then the others, each group in list order. Entries the table does not reach count as English.
std::vector<int> ButtonOrderForLanguage(const StickerLanguages& table, int count, int language);

/// All 24 avatar lists (index = letter - 'A') or all 5 scene lists (index = letter - 'B').
pw::Result<std::vector<AvatarData>> LoadAvatarLists(pw::Resources& res);
pw::Result<std::vector<SceneData>> LoadSceneLists(pw::Resources& res);

/// Position of the first entry whose code equals `code` exactly, or -1.
template <typename Contents>
int FindEntryByCode(const std::vector<Contents>& list, std::string_view code) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].sCode == code) return int(i);
    return -1;
}
/// The avatar side's lookup of a saved code: the first exact match, else entry 0.
int AvatarEntryByCode(const AvatarData& list, std::string_view code);
