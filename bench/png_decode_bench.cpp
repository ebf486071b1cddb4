// SPDX-License-Identifier: MIT
// Decoding the game's own atlas pages (every Atlas/*.png the build baked, one after another on one
// thread): the quick reader beside libpng alone, the same bytes in memory, the same pixels out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "platform/image/png_reader.h"
#include "tests/support/game_fixture.h"

namespace {

// The encoded pages in memory, or the reason they could not be loaded. When error is set, files
// may still hold the pages read before the failure, so error has to be tested first.
struct Pages {
    std::vector<std::vector<std::uint8_t>> files;
    std::string error;
};

const Pages& atlasPages() {
    // Loaded on the first call and kept, so both benchmarks decode the same bytes and file reading
    // stays outside the timed loops.
    static const Pages pages = [] {
        Pages p;
        std::filesystem::path dir = pwtest::resourceRoot() / "Atlas";
        std::error_code ec;
        std::vector<std::filesystem::path> names;
        // With the error code passed in, a missing folder gives an empty walk instead of an
        // exception, and ends in the "no atlas pages" message below.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.path().extension() == ".png") names.push_back(entry.path());
        // Directory order is unspecified; sorting gives the same decoding order from run to run.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            auto bytes = pw::readFileBytes(name);
            if (!bytes) {
                p.error = bytes.error();
                return p;
            }
            p.files.push_back(std::move(*bytes));
        }
        if (p.files.empty()) p.error = "no atlas pages in " + dir.string() + " (build the content first)";
        return p;
    }();
    return pages;
}

// Both readers go through this one loop, so they differ in the decode call alone. The callable
// must return something that tests false on failure and otherwise gives access to an image with
// rgba.
template <typename Decode>
void decodeAll(benchmark::State& state, Decode decode) {
    const Pages& pages = atlasPages();
    if (!pages.error.empty()) return state.SkipWithError(pages.error.c_str());
    std::size_t pixels = 0;
    for (auto _ : state) {
        // Reset for each pass, so the total stands for one pass over the pages; the multiplication
        // by iterations comes at the end.
        pixels = 0;
        for (const auto& file : pages.files) {
            auto image = decode(file);
            if (!image) return state.SkipWithError("a page did not decode");
            pixels += image->rgba.size();
            benchmark::DoNotOptimize(image->rgba.data());
        }
    }
    state.counters["pixel_bytes"] = double(pixels);
    // Counts decoded bytes, not file bytes: 10 passes over pages that decode to 8,000,000 bytes
    // are reported as 80,000,000.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels));
}

void BM_DecodeAtlasPagesQuick(benchmark::State& state) {
    decodeAll(state, [](const std::vector<std::uint8_t>& f) { return pw::readPngQuick(f); });
}
BENCHMARK(BM_DecodeAtlasPagesQuick)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeAtlasPagesLibpng(benchmark::State& state) {
    decodeAll(state, [](const std::vector<std::uint8_t>& f) { return pw::decodePngWithLibpng(f); });
}
BENCHMARK(BM_DecodeAtlasPagesLibpng)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
