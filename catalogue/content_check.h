#pragma once
// The content check behind `pomwick content check`: loads every catalogue list and verifies
// the code grammar, the list lengths, that every resource path the editors build from the data
// resolves to a picture with something visible in it, and that palette entries are colours.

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

ContentReport CheckContent(pw::Resources& resources);

/// Fails when the sprite's region is empty or has no pixel with any opacity.
pw::Status CheckPictureHasInk(const pw::Sprite& sprite);
