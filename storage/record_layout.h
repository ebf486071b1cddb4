#pragma once
// Names shared by the stored avatar and scene records: the code library named in every message
// and the avatar's members, in their stored order (the scene record repeats them as arrays).

#include <array>
#include <string_view>

/// The library record's text in every message we write; readers accept any library name.
inline constexpr std::string_view kRecordLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline constexpr std::array<std::string_view, 20> kAvatarPartMembers = {
    "sHairBack", "sHairAdd", "sTail", "sWing", "sFace", "sEye", "sEyebrow", "sMouth", "sFaceAdorment", "sSocks",
    "sShoes", "sPants", "sShirt", "sNecklace", "sPose", "sEarring", "sBag", "sHairFront", "sGlass", "sHat",
};
inline constexpr std::array<std::string_view, 3> kAvatarColorMembers = {
    "iColorSkinIndex", "iColorHairIndex", "iColorEyeIndex",
};
inline constexpr std::array<std::string_view, 20> kAvatarMirrorMembers = {
    "bMHairBack", "bMHairAdd", "bMTail", "bMWing", "bMFace", "bMEye", "bMEyebrow", "bMMouth", "bMFaceAdorment",
    "bMSocks", "bMShoes", "bMPants", "bMShirt", "bMNecklace", "bMPose", "bMEarring", "bMBag", "bMHairFront",
    "bMGlass", "bMHat",
};
inline constexpr std::array<std::string_view, 6> kAvatarLayerMembers = {
    "iLayerWing", "iLayerShoes", "iLayerShirt", "iLayerNecklace", "iLayerEarring", "iLayerGlass",
};
