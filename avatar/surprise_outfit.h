// SPDX-License-Identifier: MIT
#pragma once
// The surprise outfit: one tap dresses the girl at random, as a child could by hand. An outfit is
// a choice per category (an entry of its list or nothing, mirrored or not), the three palette
// indices and the six layer switches; dressing the figure in it runs the same figure operations a
// tap on an item, the remove button, a colour and the layer button run, so the rules for poses,
// hair companions, hats and drawing orders apply exactly as they do by hand.

#include <array>
#include <string>
#include <vector>

#include "avatar/avatar_figure.h"
#include "catalogue/catalogue_data.h"
#include "platform/base/random.h"
#include "platform/base/result.h"

struct OutfitPart {
    int iEntry = -1;        // entry of the category's list; -1 not worn
    bool bMirror = false;   // worn as with the mirror toggle on
    bool operator==(const OutfitPart&) const = default;
};

struct Outfit {
    std::array<OutfitPart, kWearableCategoryCount> parts;
    int iColorSkinIndex = 0, iColorHairIndex = 0, iColorEyeIndex = 0;
    /// Flag of each switchable category (ignored for the others), 0 or 1.
    std::array<int, kWearableCategoryCount> iLayer{};
    bool operator==(const Outfit&) const = default;
};

/// A random outfit from the 24 lists: the parts that cannot be removed always worn (one of the
/// two pants lists), the others by their own chances; a hair colour and an eye colour that go
/// together (see EyeSuitsHair); mirrored only where a mirrored piece reads differently.
Outfit MakeSurpriseOutfit(const std::vector<AvatarData>& lists, pw::RandomSource& random);

/// Whether eye colour `eye` (palette X) goes with hair colour `hair` (its base, palette W): any
/// eye with natural hair (browns, blacks, blondes and greys: little colour), else an eye of a
/// natural colour or of a hue near the hair's.
bool EyeSuitsHair(pw::Color hair, pw::Color eye);

/// Dresses the figure by the hand operations: every category worn is chosen (a pose puts the
/// body with a pose), every other removable one removed, the colours and the layer flags set.
void DressFigure(AvatarFigure& figure, const Outfit& outfit);

/// The editor's rules for a figure a player dressed by hand: every worn code is an entry of its
/// list with that entry's position (negated when mirrored), the parts that cannot be removed are
/// worn, the body matches the pose, companions and orders follow the worn codes and the flags,
/// the colour indices lie in their palettes and the tints are theirs. The error names the first
/// rule broken.
pw::Status CheckFigureByHand(const AvatarFigure& figure);
