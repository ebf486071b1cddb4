// SPDX-License-Identifier: MIT
#pragma once
// The content check behind `pomwick content check`: loads every catalogue list and verifies
// the code grammar, the list lengths, that every resource path the editors build from the data
// resolves to a picture with something visible in it, and that palette entries are colours.

#include <map>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/node/sprite.h"

namespace pw { class Resources; }

struct ContentReport {
    std::vector<std::string> lines;    // "avatar A 12": each list and its number of grid buttons
    std::vector<std::string> faults;   // one line per fault, naming the list, entry and path
    bool ok() const { return faults.empty(); }
};

/// What the check found of each picture path it looked at: empty when the picture is there and
/// shows something, else the fault. Checking pictures is nearly all of a check's time (each one
/// decoded); several checks of the same pictures (the tests, over many damaged catalogues) may share
/// one, as long as the pictures themselves do not change between them.
using PictureVerdicts = std::map<std::string, std::string, std::less<>>;

/// The whole check; `verdicts`, when given, holds pictures already looked at and gains the rest.
ContentReport CheckContent(pw::Resources& resources, PictureVerdicts* verdicts = nullptr);

/// Fails when the sprite's region is empty or has no pixel with any opacity.
pw::Status CheckPictureHasInk(const pw::Sprite& sprite);
