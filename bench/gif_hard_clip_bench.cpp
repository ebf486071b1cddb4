// SPDX-License-Identifier: MIT
// The GIF encoder on clips it was not tuned on (bench/gif_hard_clip.h): a hard one and a cartoon
// one, 40 frames at 720 x 1280 on two threads, across the quality range. Counters: bytes and PSNR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/gif_hard_clip.h"
#include "platform/image/png_codec.h"
#include "platform/image/gif_encoder.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/support/game_fixture.h"

namespace {

// POMWICK_BENCH_FRAMES_OUT=DIR also writes the frames there (001.png ...), for other encoders.
const std::vector<pw::Image>& hardFrames() {
    static const std::vector<pw::Image> frames = [] {
        std::vector<pw::Image> f = pwbench::hardClipFrames(720, 1280, 40);
        if (const char* out = std::getenv("POMWICK_BENCH_FRAMES_OUT")) {
            std::filesystem::create_directories(out);
            for (std::size_t i = 0; i < f.size(); ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "%03zu.png", i + 1);
                (void)pw::savePngFile(f[i], std::filesystem::path(out) / name, pw::PngCompression::Fast);
            }
        }
        return f;
    }();
    return frames;
}

void BM_GifEncodeHardClip(benchmark::State& state) {
    const auto& frames = hardFrames();
    pw::GifOptions o;
    o.loopCount = 1;
    o.quality = pw::gifQualityForSetting(int(state.range(0)));
    o.threads = 2;
    std::vector<std::uint8_t> last;
    for (auto _ : state) {
        auto bytes = pw::encodeGif(frames, o);
        if (!bytes) return state.SkipWithError(bytes.error().c_str());
        last = std::move(*bytes);
    }
    pw::test::DecodedGif decoded = pw::test::decodeWithGiflib(last);
    if (decoded.composited.size() != frames.size()) return state.SkipWithError("the GIF did not decode to every frame");
    state.counters["bytes"] = double(last.size());
    state.counters["psnr_db"] = pwbench::clipPsnr(frames, decoded.composited);
}
BENCHMARK(BM_GifEncodeHardClip)->Arg(1)->Arg(10)->Arg(15)->Arg(20)->Arg(50)->Arg(100)->ArgName("setting")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

const std::vector<pw::Image>& cartoonFrames() {
    static const std::vector<pw::Image> frames = [] {
        std::vector<pw::Image> f = pwbench::cartoonClipFrames(pwtest::resourceRoot(), 720, 1280, 40);
        if (const char* out = std::getenv("POMWICK_BENCH_CARTOON_FRAMES_OUT")) {
            std::filesystem::create_directories(out);
            for (std::size_t i = 0; i < f.size(); ++i) {
                char name[32];
                std::snprintf(name, sizeof name, "%03zu.png", i + 1);
                (void)pw::savePngFile(f[i], std::filesystem::path(out) / name, pw::PngCompression::Fast);
            }
        }
        return f;
    }();
    return frames;
}

void BM_GifEncodeCartoonClip(benchmark::State& state) {
    const auto& frames = cartoonFrames();
    if (frames.empty()) return state.SkipWithError("no baked pictures for the cartoon clip (build the content first)");
    pw::GifOptions o;
    o.loopCount = 1;
    o.quality = pw::gifQualityForSetting(int(state.range(0)));
    o.threads = 2;
    std::vector<std::uint8_t> last;
    for (auto _ : state) {
        auto bytes = pw::encodeGif(frames, o);
        if (!bytes) return state.SkipWithError(bytes.error().c_str());
        last = std::move(*bytes);
    }
    pw::test::DecodedGif decoded = pw::test::decodeWithGiflib(last);
    if (decoded.composited.size() != frames.size()) return state.SkipWithError("the GIF did not decode to every frame");
    state.counters["bytes"] = double(last.size());
    state.counters["psnr_db"] = pwbench::clipPsnr(frames, decoded.composited);
}
BENCHMARK(BM_GifEncodeCartoonClip)->Arg(1)->Arg(15)->Arg(20)->Arg(100)->ArgName("setting")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
