/*
 * Starts the game with a dummy audio driver, brings it into a fixed decorated scene through script
 * lines, and samples that scene as pictures. The frame recorder builds on the starter and asks it
 * for headless mode; a caller that wants a window uses the starter directly. Sampling alternates
 * one read of the pixels with a few engine steps. A failed start is reported on stderr and passed
 * on as a null engine, then as an empty list.
 */
#include "bench/gif_scene.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "app/register_all.h"
#include "platform/engine/engine.h"
#include "platform/image/png_codec.h"
#include "platform/script/script_runner.h"
#include "tests/support/game_fixture.h"

namespace pwbench {
namespace {

// Night sky (animated), three animated and two still items, two pets and a sticker, spread out.
const std::vector<std::string> kScene = {
    "open-screen 04.Scene", "wait 0.5",
    "tap OnClickCategory 5", "wait 0.3", "tap-item 17 F", "wait 0.2",
    "tap OnClickCategory 1", "wait 0.2",
    "tap-item 13 B", "drag-node Image_Etc0 -200 -40",
    "tap-item 17 B", "drag-node Image_Etc1 0 40",
    "tap-item 19 B", "drag-node Image_Etc2 200 120",
    "tap-item 4 B", "drag-node Image_Etc3 -200 200",
    "tap-item 8 B", "drag-node Image_Etc4 0 280",
    "tap OnClickCategory 2", "wait 0.2",
    "tap-item 1 C", "drag-node Image_Pet0 -120 250",
    "tap-item 3 C", "drag-node Image_Pet1 130 250",
    "tap OnClickCategory 4", "wait 0.2",
    "tap-item 2 E", "drag-node Image_Font0 0 -250", "wait 0.5",
};

} // namespace

std::unique_ptr<pw::Engine> startScene(const std::filesystem::path& dataDir, int width, int height, bool window) {
    // Static, so it is filled once and stays valid for an engine that outlives this call.
    static pw::ControllerRegistry registry = [] {
        pw::ControllerRegistry r;
        RegisterAllControllers(r);
        return r;
    }();
    if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pw::EngineOptions o;
    o.headless = !window;
    o.width = width;
    o.height = height;
    o.dataDir = dataDir;
    o.resourceRoot = pwtest::resourceRoot();
    auto engine = pw::Engine::create(o, registry);
    if (!engine) {
        std::cerr << engine.error() << "\n";
        return nullptr;
    }
    // Collects the script's output, which is printed only if the run returns non-zero.
    std::ostringstream log;
    pw::ScriptRunner run(**engine, log);
    if (run.runLines(kScene, "bench scene") != 0) {
        std::cerr << log.str();
        return nullptr;
    }
    return std::move(*engine);
}

std::vector<pw::Image> recordSceneFrames(int width, int height, int count) {
    // Declared before the engine and so destroyed after it: the data folder is there until the
    // engine is gone.
    pwtest::TempDir dir;
    auto engine = startScene(dir.path(), width, height, false);
    if (!engine) return {};
    std::vector<pw::Image> frames;
    for (int i = 0; i < count; ++i) {
        // Read before stepping, so the first picture is the scene as the script left it. Six steps
        // at 60 per second then advance it by 0.1 s, and 40 pictures span 3.9 s from first to
        // last.
        frames.push_back(engine->renderer().readPixels());
        for (int f = 0; f < 6; ++f) engine->step();
    }
    // The side-by-side script runs ffmpeg and gifski on the very same frames.
    if (const char* out = std::getenv("POMWICK_BENCH_FRAMES_OUT")) {
        std::filesystem::create_directories(out);
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%03d.png", i + 1);
            (void)pw::savePngFile(frames[std::size_t(i)], std::filesystem::path(out) / name);
        }
    }
    return frames;
}

} // namespace pwbench
