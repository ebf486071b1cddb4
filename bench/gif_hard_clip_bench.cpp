// SPDX-License-Identifier: MIT
// The GIF encoder on clips it was not tuned on (bench/gif_hard_clip.h): a hard one and a cartoon
// one, 40 frames at 720 x 1280 on two threads, across the quality range. Counters: bytes and PSNR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/gif_hard_clip.h"
#include "platform/image/gif_encoder.h"
#include "platform/image/png_codec.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/support/game_fixture.h"

namespace {

// The frames, also written as 001.png ... into the folder the variable names, when it is set,
// so that other encoders can be run on the same clip.
std::vector<pw::Image> keptWhereAsked(std::vector<pw::Image> frames, const char* variable) {
    if (const char* out = std::getenv(variable)) {
        std::filesystem::create_directories(out);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%03zu.png", i + 1);
            (void)pw::savePngFile(frames[i], std::filesystem::path(out) / name, pw::PngCompression::Fast);
        }
    }
    return frames;
}

const std::vector<pw::Image>& hardFrames() {
    static const std::vector<pw::Image> frames =
        keptWhereAsked(pwbench::hardClipFrames(720, 1280, 40), "POMWICK_BENCH_FRAMES_OUT");
    return frames;
}

const std::vector<pw::Image>& cartoonFrames() {
    static const std::vector<pw::Image> frames =
        keptWhereAsked(pwbench::cartoonClipFrames(pwtest::resourceRoot(), 720, 1280, 40), "POMWICK_BENCH_CARTOON_FRAMES_OUT");
    return frames;
}

// Encodes the clip at the setting state.range(0) names, on two threads.
void encodeClip(benchmark::State& state, const std::vector<pw::Image>& frames) {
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

void BM_GifEncodeHardClip(benchmark::State& state) { encodeClip(state, hardFrames()); }
BENCHMARK(BM_GifEncodeHardClip)->Arg(1)->Arg(10)->Arg(15)->Arg(20)->Arg(50)->Arg(100)->ArgName("setting")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_GifEncodeCartoonClip(benchmark::State& state) {
    if (cartoonFrames().empty()) return state.SkipWithError("no baked pictures for the cartoon clip (build the content first)");
    encodeClip(state, cartoonFrames());
}
BENCHMARK(BM_GifEncodeCartoonClip)->Arg(1)->Arg(15)->Arg(20)->Arg(100)->ArgName("setting")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
