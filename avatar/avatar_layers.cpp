// SPDX-License-Identifier: MIT
#include "avatar/avatar_layers.h"

namespace {
// Answers how layers and categories relate from two fixed tables and a few comparisons. Both
// tables are read by position, kNames by AvatarLayer value and kBase by category number, so a
// change to either numbering needs the same change here.
constexpr std::array<std::string_view, kAvatarLayerCount> kNames = {
    "HairBackBase", "HairBackLine", "HairBackAcc", "HairAddBase", "HairAddLine", "HairAddAcc", "Tail", "Wing",
    "Body", "Face", "EyeBase", "EyeLine", "Eyebrow", "Mouth", "FaceAdorment", "Socks", "Shoes", "Pants", "Shirt",
    "Necklace", "PoseBase", "PoseLine", "Earring", "Bag", "HairFrontBase", "HairFrontLine", "HairFrontWhite",
    "HairFrontAcc", "Glass", "Hat",
};

using L = AvatarLayer;
// Entries 9 and 10 both give Pants, so wearing from one pants list replaces an item from the
// other.
constexpr std::array<AvatarLayer, 21> kBase = {
    L::Eyebrow, L::EyeBase, L::Mouth, L::Face, L::FaceAdorment, L::HairFrontBase, L::HairBackBase,
    L::HairAddBase, L::Shirt, L::Pants, L::Pants, L::PoseBase, L::Socks, L::Shoes, L::Necklace,
    L::Earring, L::Hat, L::Glass, L::Bag, L::Wing, L::Tail,
};
} // namespace

std::string_view AvatarLayerName(AvatarLayer l) { return kNames[std::size_t(l)]; }

std::optional<AvatarLayer> CompanionBase(AvatarLayer l) {
    switch (l) {
    case L::HairBackLine: case L::HairBackAcc: return L::HairBackBase;
    case L::HairAddLine: case L::HairAddAcc: return L::HairAddBase;
    case L::EyeLine: return L::EyeBase;
    case L::PoseLine: return L::PoseBase;
    case L::HairFrontLine: case L::HairFrontWhite: case L::HairFrontAcc: return L::HairFrontBase;
    default: return std::nullopt;
    }
}

// at() throws for a category outside 0..20, so callers check the range first.
AvatarLayer BaseLayerOf(int c) { return kBase.at(std::size_t(c)); }

bool CanRemove(int c) {
    using namespace AvatarCategory;
    // The range test also turns away the colour lists 21 to 23, which keeps Remove from asking
    // BaseLayerOf for a layer they do not have.
    return c >= 0 && c <= Tail && c != Eyebrow && c != Eye && c != Face && c != HairFront && c != PantsJ && c != PantsK;
}

bool IsSwitchable(int c) {
    using namespace AvatarCategory;
    return c == Shirt || c == Shoes || c == Necklace || c == Earring || c == Glass || c == Wing;
}
