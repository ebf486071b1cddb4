// SPDX-License-Identifier: MIT
#include "bench/gif_scene.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/register_all.h"
#include "platform/engine/engine.h"
#include "platform/image/png_codec.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/pref_store.h"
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

// Works in an order that matters: the SDL variables are set first, the preferences are written
// next, then the engine is created on that folder, and the script runs last on the live game. A
// failure at any of these stages returns an error with its own prefix.
pw::Result<std::unique_ptr<pw::Engine>> startScene(const std::filesystem::path& dataDir, int width, int height,
                                                   bool window) {
    // Filled by the lambda on the first call and shared by later ones. Being static, it outlives
    // this function, as does the engine handed back.
    static pw::ControllerRegistry registry = [] {
        pw::ControllerRegistry r;
        RegisterAllControllers(r);
        return r;
    }();
    // SDL picks its drivers when it is initialised, so both variables must be in place before the
    // engine is created. The last argument, 1, replaces a value the caller's environment already
    // had.
    if (!window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The first visit's tutorial would cover the editor, and the script's taps with it.
        auto store = pw::PrefStore::open(dataDir / pw::kPrefsFileName);
        if (!store) return pw::fail("the store for the bench scene: ", store.error());
        store->setInt("STutorial", 0);
        store->setInt("ATutorial", 0);
        // Flushed here so that the two zeros are in the file before the engine starts on the same
        // folder, and so that a failed write is reported as such.
        if (pw::Status s = store->flush(); !s) return pw::fail("the store for the bench scene: ", s.error());
    }
    pw::EngineOptions o;
    o.headless = !window;
    o.width = width;
    o.height = height;
    o.dataDir = dataDir;
    o.resourceRoot = pwtest::resourceRoot();
    auto engine = pw::Engine::create(o, registry);
    if (!engine) return pw::fail("the game did not start", window ? " in a window: " : ": ", engine.error());
    std::ostringstream log;
    pw::ScriptRunner run(**engine, log);
    if (run.runLines(kScene, "bench scene") != 0) {
        // The newlines at the end go first, otherwise the loop below would turn them into trailing
        // spaces: "a\nb\n" ends as "a b".
        std::string why = log.str();
        while (!why.empty() && why.back() == '\n') why.pop_back();
        for (char& c : why)
            if (c == '\n') c = ' ';   // one line in the benchmark's table
        return pw::fail("the bench scene was not set up: ", why);
    }
    return std::move(*engine);
}

// The temporary folder is declared before the engine, so it is destroyed after it, and the engine
// has its data folder for its whole life.
pw::Result<std::vector<pw::Image>> recordSceneFrames(int width, int height, int count) {
    pwtest::TempDir dir;
    auto engine = startScene(dir.path(), width, height, false);
    if (!engine) return pw::fail(engine.error());
    std::vector<pw::Image> frames;
    for (int i = 0; i < count; ++i) {
        // Read before stepping, so the first frame shows the scene just as the script left it. Six
        // steps to a frame at 10 frames per second makes 60 steps a second of game time.
        frames.push_back((*engine)->renderer().readPixels());
        for (int f = 0; f < 6; ++f) (*engine)->step();
    }
    // The side-by-side script runs ffmpeg and gifski on the very same frames.
    if (const char* out = std::getenv("POMWICK_BENCH_FRAMES_OUT")) {
        std::filesystem::create_directories(out);
        for (int i = 0; i < count; ++i) {
            char name[32];
            // Numbering starts at 1, so frame 0 becomes 001.png.
            std::snprintf(name, sizeof name, "%03d.png", i + 1);
            if (auto s = pw::savePngFile(frames[std::size_t(i)], std::filesystem::path(out) / name); !s)
                return pw::fail("writing the frames for the side-by-side run: ", s.error());
        }
    }
    return frames;
}

} // namespace pwbench
