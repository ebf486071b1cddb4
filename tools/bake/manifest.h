// SPDX-License-Identifier: MIT
#pragma once
// RES/.bake-manifest.json: which outputs the last bake made and how. It lets the next run rebuild
// an output whose recipe changed (other density, another tree now wins) even when the file looks
// newer than its source, and delete outputs whose source is gone; nothing else in RES is touched.

#include <filesystem>
#include <map>
#include <string>

#include "platform/base/result.h"

namespace pw::bake {

inline constexpr const char* kManifestFile = ".bake-manifest.json";

using Manifest = std::map<std::string, std::string>;   // output path -> recipe

/// The manifest in res, or an empty one when it is missing or unreadable (everything rebuilds).
Manifest readManifest(const std::filesystem::path& res);
Status writeManifest(const std::filesystem::path& res, const Manifest& manifest);

} // namespace pw::bake
