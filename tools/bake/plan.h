// SPDX-License-Identifier: MIT
#pragma once
// What a bake will make: the source trees are walked (sorted, so the plan is deterministic) and
// every output path of the resource tree gets the one job that makes it; later trees override
// earlier ones.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/picture_meta.h"
#include "tools/bake/screen_uses.h"

namespace pw::bake {

namespace fs = std::filesystem;

enum class JobKind { Copy, Svg, Atlas };

struct AtlasMember {
    std::string sprite;   // file name without extension
    fs::path file;        // .svg or .png
};

struct Job {
    JobKind kind = JobKind::Copy;
    int tree = 0;                        // index of the source root it came from
    fs::path source;                     // the file, or the atlas folder
    std::string output;                  // relative to RES, '/'-separated: "Images/Bg.png"
    std::string atlasIndexOutput;        // Atlas: "Images/Items.atlas.json"
    std::string atlasPrefix;             // Atlas: "Images/Items.atlas/", where its bake.json counts
    std::vector<AtlasMember> members;    // Atlas: sorted by file name
    float pixelsPerUnit = 0;             // Atlas
    std::string atlasPath;               // Atlas: its resource path, "Images/Items"
    fs::path usesTable;                  // Atlas: its "N.uses.json" when the atlas is split into pages
    std::vector<fs::path> inputs;        // every file whose change makes the outputs stale
    std::string recipe;                  // how the outputs are made; a change forces a rebuild

    /// What the plan knows it makes; a paged atlas makes pages named in its index besides.
    std::vector<std::string> outputs() const;
    bool paged() const { return !usesTable.empty(); }
};

struct Plan {
    std::vector<Job> jobs;          // in output-path order
    PictureDensity density;         // becomes RES/pictures.json
    std::optional<LayoutUses> layouts;   // read when a paged atlas needs them
};

inline constexpr const char* kPicturesFile = "pictures.json";
inline constexpr const char* kFolderSettingsFile = "bake.json";
inline constexpr const char* kUsesTableSuffix = ".uses.json";   // "N.uses.json" beside "N.atlas"

/// Walks the trees in order. A missing tree is skipped (a generator may not have run yet); a
/// broken bake.json, or two sources of one tree making the same output, is an error naming them.
/// With `layouts`, an atlas that has a uses table (the latest tree's) is split into pages by the
/// screens that use its sprites; without, every atlas stays one picture.
Result<Plan> makePlan(const std::vector<fs::path>& sources, double density, const fs::path& layouts = {});

} // namespace pw::bake
