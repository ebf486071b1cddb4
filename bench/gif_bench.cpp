// SPDX-License-Identifier: MIT
// The GIF encoder on 40 frames of a real scene at 720 x 1280 held in memory, and the recorder's
// save: the time from the end of a 4 s recording, fed at the screen's pace, to the written file.
#include <benchmark/benchmark.h>

#include "bench/bench_run.h"

#include <chrono>
#include <cstdlib>
#include <cmath>
#include <thread>

#include "bench/gif_scene.h"
#include "platform/gifrec/frame_gif_recorder.h"
#include "platform/image/gif_encoder.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/support/game_fixture.h"

namespace {

// The frames, or why there are none.
const pw::Result<std::vector<pw::Image>>& sceneFrames() {
    static const pw::Result<std::vector<pw::Image>> frames = pwbench::recordSceneFrames(720, 1280, 40);
    return frames;
}

// PSNR over every frame as a viewer shows it, against the source frames (RGB, one MSE over all).
double gifPsnr(const std::vector<std::uint8_t>& gif, const std::vector<pw::Image>& frames) {
    pw::test::DecodedGif decoded = pw::test::decodeWithGiflib(gif);
    // A wrong frame count scores 0, the lowest PSNR there is, so a dropped or extra frame is not
    // hidden by comparing shifted frames.
    if (decoded.composited.size() != frames.size()) return 0;
    double sum = 0, n = 0;
    for (std::size_t f = 0; f < frames.size(); ++f)
        for (std::size_t i = 0; i < frames[f].rgba.size(); ++i)
            if (i % 4 != 3) {
                double d = double(frames[f].rgba[i]) - double(decoded.composited[f].rgba[i]);
                sum += d * d;
                n += 1;
            }
    // Identical frames would divide by zero, so they score 99. Otherwise a mean squared error of
    // 65.025 gives 65025 / 65.025 = 1000, which is 30 dB.
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * n / sum);
}

void BM_GifEncode40Frames720x1280(benchmark::State& state) {
    if (!sceneFrames()) return state.SkipWithError(sceneFrames().error().c_str());
    const std::vector<pw::Image>& frames = *sceneFrames();
    pw::GifOptions o;
    o.loopCount = 1;
    o.quality = pw::gifQualityForSetting(15);
    o.threads = int(state.range(0));
    std::vector<std::uint8_t> last;
    for (auto _ : state) {
        auto bytes = pw::encodeGif(frames, o);
        if (!bytes) return state.SkipWithError(bytes.error().c_str());
        last = std::move(*bytes);
    }
    state.counters["bytes"] = double(last.size());
    state.counters["psnr_db"] = gifPsnr(last, frames);
}
BENCHMARK(BM_GifEncode40Frames720x1280)->Arg(1)->Arg(2)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)
    ->UseRealTime()->MinTime(pwbench::minTime(2.0));

// A 4 s recording in real time, frames offered at 60 per second as a window draws them; timed
// from the duration callback to the file-saved callback.
void BM_GifRecorderSaveAfterFourSeconds(benchmark::State& state) {
    if (!sceneFrames()) return state.SkipWithError(sceneFrames().error().c_str());
    const std::vector<pw::Image>& frames = *sceneFrames();
    pwtest::TempDir dir;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point start = Clock::now(), ended{}, saved{};
        pw::FrameGifRecorderOptions o;
        o.grabFrame = [&] {
            double t = std::chrono::duration<double>(Clock::now() - start).count();
            return frames[std::min<std::size_t>(39, std::size_t(t * 10))];
        };
        o.timeStamp = [] { return std::string("bench"); };
        o.defaultFolder = dir.path();
        o.threads = int(state.range(0));
        pw::FrameGifRecorder recorder(o);
        pw::GifRecordSettings settings;
        settings.width = 720;
        settings.height = 1280;
        recorder.setRecordSettings(settings);
        std::string error;
        bool done = false;
        recorder.startRecording({}, [&](int) {
            ended = Clock::now();
            pw::GifSaveCallbacks cb;
            cb.onFileSaved = [&](int, const std::string&) { saved = Clock::now(); done = true; };
            cb.onFailed = [&](int, const std::string& e) { error = e; done = true; };
            recorder.stopAndSave(cb);
        });
        pw::FrameTime t;
        Clock::time_point last = start;
        while (!done) {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
            Clock::time_point now = Clock::now();
            t.realDelta = float(std::chrono::duration<double>(now - last).count());
            t.gameDelta = t.realDelta;
            last = now;
            recorder.frameDrawn(t);
        }
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(std::chrono::duration<double>(saved - ended).count());
    }
}
BENCHMARK(BM_GifRecorderSaveAfterFourSeconds)->Arg(2)->ArgName("threads")->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(pwbench::iterations(3));

} // namespace

namespace {

// The same in a real window (run under Xvfb): the engine's recorder on the scene editor, the frame
// loop paced at 60 frames per second as the game runs it.
void BM_GifRecorderSaveInWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("needs a display (run under Xvfb)");
    pwtest::TempDir dir;
    auto started = pwbench::startScene(dir.path(), 720, 1280, true);
    if (!started) return state.SkipWithError(started.error().c_str());
    std::unique_ptr<pw::Engine> engine = std::move(*started);
    pw::GifRecorder* recorder = engine->services().gifRecorder;
    pw::GifRecordSettings settings;
    settings.width = engine->renderer().width();
    settings.height = engine->renderer().height();
    recorder->setRecordSettings(settings);
    recorder->setOutputFolder(dir.path() / "Movies");
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        Clock::time_point ended{}, saved{};
        bool done = false;
        std::string error;
        recorder->startRecording({}, [&](int) {
            ended = Clock::now();
            pw::GifSaveCallbacks cb;
            cb.onFileSaved = [&](int, const std::string&) { saved = Clock::now(); done = true; };
            cb.onFailed = [&](int, const std::string& e) { error = e; done = true; };
            recorder->stopAndSave(cb);
        });
        while (!done) {
            Clock::time_point start = Clock::now();
            engine->step();
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(std::chrono::duration<double>(saved - ended).count());
        recorder->clear();
    }
}
BENCHMARK(BM_GifRecorderSaveInWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(pwbench::iterations(3));

} // namespace
