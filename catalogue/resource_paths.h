// SPDX-License-Identifier: MIT
#pragma once
// The fixed naming rules that turn a category letter, an item code or an entry's position into
// resource paths, and the rules read from a code's characters.

#include <string>
#include <string_view>

#include "platform/base/color.h"

std::string AvatarDataPath(char letter);   // "Data/Avatar" + letter
std::string SceneDataPath(char letter);    // "Data/Scene" + letter
inline constexpr std::string_view kAvatarItemCountPath = "Data/AvatarItemCount";
inline constexpr std::string_view kSceneItemCountPath = "Data/SceneItemCount";

/// n written with three digits, zero-padded ("007"); wider numbers keep all their digits.
std::string ThreeDigits(int n);
/// The family prefix: the code's first four characters (the whole code when shorter).
std::string_view CodePrefix(std::string_view code);
/// The code's fifth character (the variant mark), or 0 when it has none.
char VariantMark(std::string_view code);
/// The last element of a resource path: the name of the picture it loads.
std::string_view PictureName(std::string_view path);

// Avatar side.
std::string AvatarItemPath(char letter, std::string_view code);   // "Images/Avatar/" + letter + "/" + code
/// "Images/Avatar/" + letter + "/" + prefix + suffix: the L, W, A and C companions.
std::string AvatarCompanionPath(char letter, std::string_view code, char suffix);
std::string BodyPath(bool withPose);                              // Body2 with a pose, else Body1
std::string AvatarButtonPath(char letter, int button);            // "ClothesButtons/Avatar/" + letter + "/" + nnn

// Scene side.
std::string SceneButtonPath(char letter, int button);             // "ClothesButtons/Scene/" + letter + "/" + nnn
std::string ItemAtlasPath(char letter);                           // "Atlas/" + letter (lists B, C, E)
std::string AtlasSpriteName(char letter, int position);           // letter + nnn + "0"
std::string SceneStillPath(char letter, std::string_view code);   // "Images/Scene/" + letter + "/" + code (D, F)
std::string SceneAnimationPath(char letter, std::string_view code); // "ImagesAni/" + letter + "/" + code
inline constexpr std::string_view kColorBackgroundPath = "UI/Background";

enum class SceneEntryKind { Color, Still, Animated };
/// "#..." is a colour; otherwise the fifth character: "0" still, anything else (or none) animated.
SceneEntryKind KindOfSceneEntry(std::string_view code);

/// Entries a grid button uses: W and D take 2i and 2i + 1, every other list entry i.
struct ButtonEntries {
    int first = 0;
    int second = -1;   // -1: the button uses one entry
};
ButtonEntries EntriesOfButton(char letter, bool avatarSide, int button);

/// The list a pants code belongs to: 'J' for codes beginning "J", 'K' for every other code.
char PantsList(std::string_view code);
/// Hat drawing order from its code: 37 in front for a "U" mark, else 2 near the back.
int HatOrder(std::string_view code);
/// Whether a pose keeps the skin colour after a skin change: "H" (bare arms) and "O" (arms that
/// hold a thing, drawn in its own colours on the line drawing). Sleeves come from the top worn.
bool PoseKeepsSkin(std::string_view code);

/// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHtmlColor(std::string_view text, pw::Color& out);
/// The colour, or opaque white when the text is not one: a bad palette entry never breaks a tint.
pw::Color HtmlColorOr(std::string_view text, pw::Color fallback = pw::Color::white());
