// SPDX-License-Identifier: MIT
#include "tests/support/game_fixture.h"

#include <cstdlib>
#include <random>

#include "app/register_all.h"
#include "core/build_settings.h"
#include "platform/screen/resources.h"
#include "platform/script/script_runner.h"

namespace pwtest {

// Sets up headless engines for the tests and drives them frame by frame. Each start function fills
// the shared headless options, adds its own and passes them to one helper, which turns a failed
// start into a test failure and a null pointer. The game starts share a single registry of
// controllers, while the bare start uses an empty one. The remaining helpers step a running engine
// or switch its screen, and TempDir supplies the throwaway data folder, which should outlive the
// engine started on it.
TempDir::TempDir() {
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() / ("pomwick-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

// Passing the error code keeps remove_all from throwing, which would end the process from inside a
// destructor.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path resourceRoot() {
    // As the game finds them: POMWICK_RES when set, else the tree this build baked.
    return pw::defaultResourceRoot(POMWICK_RES_DIR);
}

namespace {

pw::EngineOptions headlessOn(const std::filesystem::path& resources, const std::filesystem::path& dataDir, const std::string& firstScreen) {
    pw::EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.resourceRoot = resources;
    o.firstScreen = firstScreen;
    return o;
}

// The expectation records the failure without stopping the test, so a caller gets null and has to
// check it before using the engine.
std::unique_ptr<pw::Engine> created(const pw::EngineOptions& o, const pw::ControllerRegistry& registry) {
    auto e = pw::Engine::create(o, registry);
    EXPECT_TRUE(e.ok()) << (e.ok() ? "" : e.error());
    return e.ok() ? std::move(*e) : nullptr;
}

} // namespace

static const pw::ControllerRegistry& gameRegistry() {
    // Built on the first call and kept until the process ends, so later starts skip the
    // registration.
    static const pw::ControllerRegistry registry = [] {
        pw::ControllerRegistry r;
        RegisterAllControllers(r);   // the same set the game registers
        return r;
    }();
    return registry;
}

std::unique_ptr<pw::Engine> startGame(const std::filesystem::path& dataDir, const std::string& locale, const std::string& firstScreen,
                                      int width, int height, int drawPixelsEvery) {
    const pw::ControllerRegistry& registry = gameRegistry();
    pw::EngineOptions o = headlessOn(resourceRoot(), dataDir, firstScreen);
    o.locale = locale;
    o.drawPixelsEvery = drawPixelsEvery;
    o.allowedAddresses = BuildSettings::AllAddresses();   // as the game starts
    // Both sizes must be positive; a width alone, such as 800 by 0, leaves the default size in
    // place.
    if (width > 0 && height > 0) {
        o.width = width;
        o.height = height;
        o.sizeGiven = true;
    }
    return created(o, registry);
}

std::unique_ptr<pw::Engine> startGameWith(const std::filesystem::path& dataDir, pw::GameContext game, pw::LogSink logSink) {
    pw::EngineOptions o = headlessOn(resourceRoot(), dataDir, "01.Intro");
    o.locale = "en_US.UTF-8";
    o.allowedAddresses = BuildSettings::AllAddresses();
    o.game = std::move(game);
    o.logSink = std::move(logSink);
    return created(o, gameRegistry());
}

std::unique_ptr<pw::Engine> startOnResources(const std::filesystem::path& resourceRoot, const std::filesystem::path& dataDir,
                                             const std::string& firstScreen) {
    // Static, so the empty registry outlives the engine handed to the caller.
    static pw::ControllerRegistry none;
    return created(headlessOn(resourceRoot, dataDir, firstScreen), none);
}

bool runUntilScreen(pw::Engine& e, const std::string& name, float seconds) {
    // Counts 60 steps to a second and looks before each one, so 2 seconds give at most 120 steps
    // and a screen already active costs none.
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (e.screens().activeName() == name) return true;
        e.step();
    }
    // The last step may be the one that brings the screen, so it is looked at once more.
    return e.screens().activeName() == name;
}

bool openScreen(pw::Engine& e, const std::string& name) {
    e.screens().load(name);
    // The load is carried out here rather than in a later frame, so the result can be checked
    // without stepping.
    e.screens().safePoint();
    return e.screens().lastError().empty() && e.screens().activeName() == name;
}

void runSeconds(pw::Engine& e, float seconds) {
    // Rounds to the nearest frame: 1.01 seconds is 60.6 frames and runs 61.
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) e.step();
}

std::string playLines(pw::ScriptRunner& run, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (std::string err = run.execute(line); !err.empty()) return line + ": " + err;
    return {};
}

} // namespace pwtest
