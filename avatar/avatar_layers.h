// SPDX-License-Identifier: MIT
#pragma once
// The avatar figure's 30 picture layers and its 21 wearable categories: which layer each
// category dresses, which companions follow a base layer, what can be removed or switched.

#include <array>
#include <optional>
#include <string_view>

enum class AvatarLayer : int {
    HairBackBase, HairBackLine, HairBackAcc, HairAddBase, HairAddLine, HairAddAcc, Tail, Wing, Body, Face,
    EyeBase, EyeLine, Eyebrow, Mouth, FaceAdorment, Socks, Shoes, Pants, Shirt, Necklace,
    PoseBase, PoseLine, Earring, Bag, HairFrontBase, HairFrontLine, HairFrontWhite, HairFrontAcc, Glass, Hat,
};
inline constexpr int kAvatarLayerCount = 30;

/// Catalogue category numbers of the avatar side (letter = 'A' + number).
namespace AvatarCategory {
inline constexpr int Eyebrow = 0, Eye = 1, Mouth = 2, Face = 3, FaceAdorment = 4, HairFront = 5, HairBack = 6,
                     HairAdd = 7, Shirt = 8, PantsJ = 9, PantsK = 10, Pose = 11, Socks = 12, Shoes = 13,
                     Necklace = 14, Earring = 15, Hat = 16, Glass = 17, Bag = 18, Wing = 19, Tail = 20;
inline constexpr int Skin = 21, Hair = 22, EyeColor = 23;
} // namespace AvatarCategory

/// "HairBackBase", ...: the layout names the nodes "GO_" + name (avatar editor) or "Sprite_" + name.
std::string_view AvatarLayerName(AvatarLayer layer);
/// The base layer a companion belongs to (and moves, mirrors and hides with); none for base layers.
std::optional<AvatarLayer> CompanionBase(AvatarLayer layer);
/// The layer that wearable category c (0..20) dresses.
AvatarLayer BaseLayerOf(int category);
inline char CategoryLetter(int category) { return char('A' + category); }
/// Every category but Eyebrow, Eye, Face, HairFront and the two pants lists.
bool CanRemove(int category);
/// Shirt, Shoes, Necklace, Earring, Glass and Wing have two drawing orders.
bool IsSwitchable(int category);
