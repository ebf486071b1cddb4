// SPDX-License-Identifier: MIT
// The game in a browser tab (the browser build's entry point). The page (tools/web/page) gives
// the arguments: none to play, or `--script FILE` (a game script it fetched into the file system)
// to run a test script through the same driver as the desktop's --headless --script, line by
// line between the browser's frames, and tell the page how it ended.
//   --script FILE   run a test script headless (deterministic: fixed frames, clock and seed)
//   --lang LOCALE   the system language for this start (default: the browser's)
//   --screen NAME [--avatar-slot N]   open a screen at once
//   --bench scene   the full scene editor's frames in the browser (bench.cpp)

#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "app/web/bench.h"
#include "core/build_settings.h"
#include "platform/base/parse_number.h"
#include "platform/engine/browser_frames.h"
#include "platform/engine/engine.h"
#include "platform/prefs/browser_storage.h"
#include "platform/script/script_runner.h"

namespace {

constexpr const char* kDataFolder = "/pomwick";   // the page mounts it (browser_storage.js)
constexpr const char* kResources = "/res";        // the data package puts the baked tree here

struct WebOptions {
    std::string script, locale, screen, bench;
    int avatarSlot = -1;
};

bool parse(int argc, char** argv, WebOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) { error = a + " needs a value"; return false; }
        std::string v = argv[++i];
        if (a == "--script") o.script = v;
        else if (a == "--lang") o.locale = v;
        else if (a == "--screen") o.screen = v;
        else if (a == "--bench") o.bench = v;
        else if (a == "--avatar-slot") {
            auto slot = pw::parseInt(v);
            if (!slot || *slot < 0) { error = "--avatar-slot wants a slot number, not \"" + v + "\""; return false; }
            o.avatarSlot = *slot;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Everything the page's game is: the storage outlives the engine, whose store it makes durable.
struct WebGame {
    std::unique_ptr<pw::BrowserStorage> storage;
    pw::ControllerRegistry registry;
    std::unique_ptr<pw::Engine> engine;   // last: it goes first
};

// A script, one line per turn of the browser's event loop, so the page stays alive meanwhile.
struct WebScript {
    std::shared_ptr<WebGame> game;
    std::ostringstream out;
    std::unique_ptr<pw::ScriptRunner> runner;
    std::vector<std::string> lines;
    std::string source;
    std::size_t next = 0;
};

int fail(const std::string& why) {
    std::cerr << "pomwick: " << why << std::endl;
    pw::reportScriptResult(false, why);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    WebOptions o;
    std::string error;
    if (!parse(argc, argv, o, error)) return fail(error);

    auto game = std::make_shared<WebGame>();
    auto storage = pw::BrowserStorage::install(kDataFolder);
    if (!storage) return fail(storage.error());
    game->storage = std::move(*storage);
    RegisterAllControllers(game->registry);

    pw::EngineOptions eo;
    eo.headless = !o.script.empty();
    eo.dataDir = kDataFolder;
    eo.cacheDir = "/tmp/pomwick-cache";   // the font index is rebuilt each start, never stored
    eo.resourceRoot = kResources;
    eo.locale = o.locale;
    eo.allowedAddresses = BuildSettings::AllAddresses();
    auto engine = pw::Engine::create(eo, game->registry);
    if (!engine) return fail(engine.error());
    game->engine = std::move(*engine);
    // For the browser tests' probe (probe.cpp): which engine to read.
    EM_ASM({ Module.pomwickEngine = $0; }, game->engine.get());
    if (!o.screen.empty()) OpenScreenDirectly(*game->engine, o.screen, o.avatarSlot);
    if (o.bench == "scene") {
        if (!runSceneBench(game, *game->engine)) return fail("the scene editor could not be filled for the benchmark");
        return 0;
    }
    if (!o.bench.empty()) return fail("no benchmark " + o.bench);

    if (o.script.empty()) {
        pw::runBrowserFrames([game, marked = 0]() mutable {
            pw::Engine& e = *game->engine;
            if (e.quitRequested()) {
                // The game's own exit: nothing to go back to in a tab, so the last frame stays.
                e.background();
                return false;
            }
            e.step();
            // For the page's start-up figures (window.pomwickTimes): the first frame drawn, and
            // the main menu's first frame.
            if (marked == 0) {
                EM_ASM({ if (window.pomwickTimes) window.pomwickTimes.firstFrame = performance.now(); });
                marked = 1;
            }
            if (marked == 1 && e.screens().activeName() == "02.Main") {
                EM_ASM({ if (window.pomwickTimes) window.pomwickTimes.menu = performance.now(); });
                marked = 2;
            }
            return true;
        }, pw::FramePace::Display);
        return 0;
    }

    auto run = std::make_shared<WebScript>();
    run->game = game;
    run->source = o.script;
    std::ifstream in(o.script);
    if (!in) return fail("cannot read the script " + o.script);
    for (std::string l; std::getline(in, l);) run->lines.push_back(l);
    run->runner = std::make_unique<pw::ScriptRunner>(*game->engine, run->out);
    pw::runBrowserFrames([run] {
        std::optional<int> end = run->runner->runLine(run->lines, run->next++, run->source);
        // What the driver says goes to the console as it comes.
        if (std::string said = run->out.str(); !said.empty()) {
            std::cout << said << std::flush;
            if (!end) run->out.str({});
        }
        if (!end) return true;
        run->game->engine->background();
        pw::reportScriptResult(*end == 0, run->out.str());
        return false;
    }, pw::FramePace::Soon);
    return 0;
}
