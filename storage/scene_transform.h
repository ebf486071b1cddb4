// SPDX-License-Identifier: MIT
#pragma once
// How big and how turned each placed object of a saved scene is, kept under a key of its own
// ("SceneTransform" + slot) beside the scene record, whose stored form stays as it always was:
// older builds and stored scenes read the record alone and get every object at its own size.
// The order of the objects needs no room here: the record's lists are already in drawing order.
//
// Stored text, one line per placed category (Avatar, Etc, Pet, SpeechBubble, Font) after a
// version line, each object as "scale turn" with the turn in degrees, anticlockwise:
//     SceneTransform 1
//     2 1 0 1.5 -30
//     0
//     ...
// A text that does not read back whole, or whose counts do not match the record it stands
// beside, is ignored: the scene then loads as before, every object at 1x and upright.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

/// The size and turn of one placed object, as the player pinched or wheeled it.
struct ObjectTransform {
    static constexpr float kMinScale = 0.4f;   // still big enough to grab with a finger
    static constexpr float kMaxScale = 2.5f;   // still leaves room for the rest of the scene
    float fScale = 1;
    float fTurnDegrees = 0;                    // in (-180, 180]

    bool IsIdentity() const { return fScale == 1 && fTurnDegrees == 0; }
    /// Resized by a factor and turned by an angle, kept within the limits and the turn wrapped.
    ObjectTransform Changed(float fFactor, float fTurn) const;
    bool operator==(const ObjectTransform&) const = default;
};

/// The transforms of a whole scene, by placed category and position in that category's list.
struct SceneTransforms {
    static constexpr int kCategoryCount = 5;
    std::array<std::vector<ObjectTransform>, kCategoryCount> V_Objects;

    /// Nothing but identities (then there is nothing to store).
    bool IsIdentity() const;
    /// The transforms fit a record with these counts per category.
    bool Fits(const std::array<std::size_t, kCategoryCount>& counts) const;
    bool operator==(const SceneTransforms&) const = default;
};

std::string SceneTransformKey(int n);

/// The stored text of a scene's transforms.
std::string SceneTransformsToText(const SceneTransforms& t);
/// Reads a stored text; fails on anything that is not a whole, valid text of the current version.
pw::Result<SceneTransforms> SceneTransformsFromText(std::string_view text);
/// The transforms a loaded record gets: the stored ones when they read back and fit its counts,
/// else identities for every object (absent, damaged or left from another scene).
SceneTransforms SceneTransformsFor(std::optional<std::string_view> stored,
                                   const std::array<std::size_t, SceneTransforms::kCategoryCount>& counts);
