// SPDX-License-Identifier: MIT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "tools/bake/bake.h"

namespace pw::bake {
namespace {

// Turns the command line into BakeOptions, runs the bake and reports on it. Arguments are read
// left to right, and the first bad one ends the run with exit code 2 before anything is baked.
// After a bake, errors go to stderr and a summary to stdout, and the exit code is 1 if there were
// errors, otherwise 0.
constexpr const char* kUsage =
    "usage: pomwick-bake --out RES [--density D] [--jobs N] [--layouts DIR] SRC...\n"
    "  Bakes the source trees SRC (later ones override earlier ones) into the resource tree RES.\n"
    "  --density D    output pixels per layout unit (default 1.5: 720-unit layouts on 1080-pixel screens)\n"
    "  --jobs N       worker threads (default: one per hardware thread)\n"
    "  --layouts DIR  the screen layouts: an atlas with a uses table (N.uses.json) is split into pages\n"
    "                 by the screens that use its sprites\n";

int usage(const char* problem) {
    std::fprintf(stderr, "pomwick-bake: %s\n%s", problem, kUsage);
    return 2;
}

// The whole text must be a number: strtod leaves end at the start for an empty string and at the x
// for "1.5x", and both are refused. It also accepts inf and nan, so range checks are left to the
// caller.
bool parseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0;
}

} // namespace

int runCommandLine(int argc, const char* const* argv) {
    BakeOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--out") {
            if (!hasValue) return usage("--out needs a folder");
            options.out = argv[++i];
        } else if (arg == "--density") {
            // The test for a value comes first, so argv is not read past its end. Writing !(x > 0)
            // also refuses nan, which x <= 0 would let through.
            if (!hasValue || !parseNumber(argv[++i], options.density) || !(options.density > 0) ||
                options.density > 16)
                return usage("--density needs a number above 0 (at most 16)");
        } else if (arg == "--jobs") {
            double jobs = 0;
            if (!hasValue || !parseNumber(argv[++i], jobs) || jobs < 1) return usage("--jobs needs a count");
            // A fraction is cut off, so 2.7 gives 2 threads.
            options.threads = int(jobs);
        } else if (arg == "--layouts") {
            if (!hasValue) return usage("--layouts needs a folder");
            options.layouts = argv[++i];
            std::error_code ec;
            if (!std::filesystem::is_directory(options.layouts, ec)) return usage("--layouts needs a folder that exists");
        } else if (arg.starts_with("--")) {
            return usage("unknown option");
        } else {
            // Anything without a leading double dash counts as a source, except -h.
            options.sources.emplace_back(arg);
        }
    }
    if (options.out.empty()) return usage("--out is required");
    if (options.sources.empty()) return usage("no source folders given");
    for (const auto& src : options.sources) {
        std::error_code ec;
        // A missing source is only noted on stderr; it stays in the list and the bake still runs.
        if (!std::filesystem::is_directory(src, ec))
            std::fprintf(stderr, "pomwick-bake: note: %s does not exist yet; skipped\n", src.c_str());
    }

    auto start = std::chrono::steady_clock::now();
    BakeReport report = runBake(options);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const std::string& error : report.errors) std::fprintf(stderr, "pomwick-bake: error: %s\n", error.c_str());
    std::printf("pomwick-bake: %d rasterised, %d atlases, %d copied, %d up to date, %d removed, %zu failed "
                "in %.2f s -> %s\n",
                report.rasterised, report.atlases, report.copied, report.upToDate, report.removed,
                report.errors.size(), seconds, options.out.c_str());
    return report.ok() ? 0 : 1;
}

} // namespace pw::bake
