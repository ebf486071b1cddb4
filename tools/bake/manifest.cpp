// SPDX-License-Identifier: MIT
#include "tools/bake/manifest.h"

#include <nlohmann/json.hpp>

#include "platform/image/file_bytes.h"

namespace pw::bake {

// Loads and stores the output-to-recipe map as JSON under the key "outputs". Parsing runs without
// exceptions, so damaged text comes back as a discarded value and ends in an empty map, just like
// a missing file.
Manifest readManifest(const std::filesystem::path& res) {
    Manifest manifest;
    auto bytes = readFileBytes(res / kManifestFile);
    if (!bytes) return manifest;
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return manifest;
    auto outputs = json.find("outputs");
    if (outputs == json.end() || !outputs->is_object()) return manifest;
    // A recipe that is not a string drops only its own entry.
    for (const auto& [path, recipe] : outputs->items())
        if (recipe.is_string()) manifest[path] = recipe.get<std::string>();
    return manifest;
}

Status writeManifest(const std::filesystem::path& res, const Manifest& manifest) {
    nlohmann::json json = {{"outputs", manifest}};
    std::string text = json.dump(1) + "\n";
    return writeFileBytes(res / kManifestFile, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

} // namespace pw::bake
