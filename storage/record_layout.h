// SPDX-License-Identifier: MIT
#pragma once
// Names shared by the stored avatar and scene records: the code library named in every message
// and the avatar's members, in their stored order (the scene record repeats them as arrays).
//
// The avatar's parts, colours and layer switches are each listed once, here, as X-lists: X(Name)
// per entry in stored order. The avatar record's members (s<Part>, bM<Part>, iColor<Colour>Index,
// iLayer<Part>), the scene record's per-avatar arrays of the same names, their member tables and
// the stored names below are all made from these lists, so they cannot drift apart.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

/// The library record's text in every message we write; readers accept any library name.
inline constexpr std::string_view kRecordLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The 20 parts an avatar wears: item code s<Part>, mirror flag bM<Part>.
#define PW_AVATAR_PARTS(X)                                                                                  \
    X(HairBack) X(HairAdd) X(Tail) X(Wing) X(Face) X(Eye) X(Eyebrow) X(Mouth) X(FaceAdorment) X(Socks)      \
    X(Shoes) X(Pants) X(Shirt) X(Necklace) X(Pose) X(Earring) X(Bag) X(HairFront) X(Glass) X(Hat)
// The palette choices: iColor<Colour>Index.
#define PW_AVATAR_COLORS(X) X(Skin) X(Hair) X(Eye)
// The parts with two drawing orders: iLayer<Part>, 0 or 1.
#define PW_AVATAR_LAYERS(X) X(Wing) X(Shoes) X(Shirt) X(Necklace) X(Earring) X(Glass)

/// A saved part, by its place in the stored order.
enum class AvatarPart : int {
#define PW_AVATAR_PART_ENUM(P) P,
    PW_AVATAR_PARTS(PW_AVATAR_PART_ENUM)
#undef PW_AVATAR_PART_ENUM
};

// Each member adds one to the sum it stands in, so the list cannot be in parentheses.
#define PW_AVATAR_COUNT_ONE(P) +1   // NOLINT(bugprone-macro-parentheses)
inline constexpr std::size_t kAvatarPartCount = 0 PW_AVATAR_PARTS(PW_AVATAR_COUNT_ONE);
inline constexpr std::size_t kAvatarColorCount = 0 PW_AVATAR_COLORS(PW_AVATAR_COUNT_ONE);
inline constexpr std::size_t kAvatarLayerSwitchCount = 0 PW_AVATAR_LAYERS(PW_AVATAR_COUNT_ONE);
#undef PW_AVATAR_COUNT_ONE

/// The parts' own names ("HairBack", ...), in stored order.
inline constexpr std::array<std::string_view, kAvatarPartCount> kAvatarPartNames = {
#define PW_AVATAR_PART_NAME(P) #P,
    PW_AVATAR_PARTS(PW_AVATAR_PART_NAME)
#undef PW_AVATAR_PART_NAME
};

/// The part of that name ("Pants"), or none.
constexpr std::optional<AvatarPart> AvatarPartNamed(std::string_view name) {
    for (std::size_t i = 0; i < kAvatarPartNames.size(); ++i)
        if (kAvatarPartNames[i] == name) return AvatarPart(int(i));
    return std::nullopt;
}

// The stored member names, in stored order.
inline constexpr std::array<std::string_view, kAvatarPartCount> kAvatarPartMembers = {
#define PW_AVATAR_PART_MEMBER(P) "s" #P,
    PW_AVATAR_PARTS(PW_AVATAR_PART_MEMBER)
#undef PW_AVATAR_PART_MEMBER
};
inline constexpr std::array<std::string_view, kAvatarColorCount> kAvatarColorMembers = {
#define PW_AVATAR_COLOR_MEMBER(C) "iColor" #C "Index",
    PW_AVATAR_COLORS(PW_AVATAR_COLOR_MEMBER)
#undef PW_AVATAR_COLOR_MEMBER
};
inline constexpr std::array<std::string_view, kAvatarPartCount> kAvatarMirrorMembers = {
#define PW_AVATAR_MIRROR_MEMBER(P) "bM" #P,
    PW_AVATAR_PARTS(PW_AVATAR_MIRROR_MEMBER)
#undef PW_AVATAR_MIRROR_MEMBER
};
inline constexpr std::array<std::string_view, kAvatarLayerSwitchCount> kAvatarLayerMembers = {
#define PW_AVATAR_LAYER_MEMBER(P) "iLayer" #P,
    PW_AVATAR_LAYERS(PW_AVATAR_LAYER_MEMBER)
#undef PW_AVATAR_LAYER_MEMBER
};
