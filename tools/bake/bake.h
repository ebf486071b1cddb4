// SPDX-License-Identifier: MIT
#pragma once
// The content bake: source trees -> runtime resource tree. SVGs become PNGs at the output density,
// "N.atlas" folders become one packed picture plus its index, bake.json folder settings become
// pictures.json, and every other file is copied. Incremental, parallel, deterministic.

#include <filesystem>
#include <string>
#include <vector>

namespace pw::bake {

struct BakeOptions {
    std::filesystem::path out;                   // RES
    double density = 1.5;                        // output pixels per layout unit (1080 / 720)
    std::vector<std::filesystem::path> sources;  // later trees override earlier ones
    int threads = 0;                             // 0: one per hardware thread
    std::filesystem::path layouts;               // the screen layouts: atlases with a uses table get pages
};

inline constexpr int kAtlasPadding = 2;       // transparent pixels around each sprite
inline constexpr int kAtlasMaxSide = 4096;
inline constexpr int kAtlasPageSide = 2048;   // largest page of an atlas split by screens
// Sprites used by this many screens or more go to the shared pages rather than a page per set.
inline constexpr std::size_t kSharedScreens = 3;

struct BakeReport {
    int rasterised = 0;   // SVG -> PNG outputs made
    int atlases = 0;      // atlases packed
    int copied = 0;
    int upToDate = 0;     // jobs skipped
    int removed = 0;      // outputs of vanished sources deleted
    std::vector<std::string> errors;   // one per failed job, in output-path order; each names the file

    bool ok() const { return errors.empty(); }
};

/// Runs one bake. Failed outputs are removed so the next run retries them; the rest is kept.
BakeReport runBake(const BakeOptions& options);

/// The command line: pomwick-bake --out RES [--density D] [--jobs N] [--layouts DIR] SRC...; returns
/// the exit code.
int runCommandLine(int argc, const char* const* argv);

} // namespace pw::bake
