// SPDX-License-Identifier: MIT
#include "catalogue/resource_paths.h"

#include <cstdio>

#include "platform/screen/layout_parts.h"   // parseHtmlColor

std::string AvatarDataPath(char letter) { return std::string("Data/Avatar") + letter; }
std::string SceneDataPath(char letter) { return std::string("Data/Scene") + letter; }

std::string ThreeDigits(int n) {
    // Sixteen bytes hold any 32-bit int: the longest, -2147483648, takes 11 characters and the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// substr shortens its count for short codes. The result points into the caller's text, which must
// outlive it.
std::string_view CodePrefix(std::string_view code) { return code.substr(0, 4); }
char VariantMark(std::string_view code) { return code.size() > 4 ? code[4] : 0; }

std::string_view PictureName(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string AvatarItemPath(char letter, std::string_view code) {
    return std::string("Images/Avatar/") + letter + "/" + std::string(code);
}

std::string AvatarCompanionPath(char letter, std::string_view code, char suffix) {
    return std::string("Images/Avatar/") + letter + "/" + std::string(CodePrefix(code)) + suffix;
}

std::string BodyPath(bool withPose) { return withPose ? "Images/Avatar/Body2" : "Images/Avatar/Body1"; }

std::string AvatarButtonPath(char letter, int button) {
    return std::string("ClothesButtons/Avatar/") + letter + "/" + ThreeDigits(button);
}

std::string SceneButtonPath(char letter, int button) {
    return std::string("ClothesButtons/Scene/") + letter + "/" + ThreeDigits(button);
}

std::string ItemAtlasPath(char letter) { return std::string("Atlas/") + letter; }
// ThreeDigits returns a std::string, so the + joins text and is not character arithmetic: E at
// position 12 gives E0120.
std::string AtlasSpriteName(char letter, int position) { return letter + ThreeDigits(position) + "0"; }

std::string SceneStillPath(char letter, std::string_view code) {
    return std::string("Images/Scene/") + letter + "/" + std::string(code);
}

std::string SceneAnimationPath(char letter, std::string_view code) {
    return std::string("ImagesAni/") + letter + "/" + std::string(code);
}

SceneEntryKind KindOfSceneEntry(std::string_view code) {
    if (!code.empty() && code[0] == '#') return SceneEntryKind::Color;
    // A code under five characters has the mark 0, the null character and not the digit '0', so it
    // counts as animated.
    return VariantMark(code) == '0' ? SceneEntryKind::Still : SceneEntryKind::Animated;
}

ButtonEntries EntriesOfButton(char letter, bool avatarSide, int button) {
    // The side matters because both use the letter D: scene button 3 of D takes entries 6 and 7,
    // avatar button 3 of D only entry 3.
    bool pairs = avatarSide ? letter == 'W' : letter == 'D';
    if (pairs) return {2 * button, 2 * button + 1};
    return {button, -1};
}

// The empty test protects code[0]; an empty code falls to K.
char PantsList(std::string_view code) { return !code.empty() && code[0] == 'J' ? 'J' : 'K'; }
int HatOrder(std::string_view code) { return VariantMark(code) == 'U' ? 37 : 2; }

bool ParseHtmlColor(std::string_view text, pw::Color& out) { return pw::parseHtmlColor(text, out); }

pw::Color HtmlColorOr(std::string_view text, pw::Color fallback) {
    pw::Color c;
    return ParseHtmlColor(text, c) ? c : fallback;
}
