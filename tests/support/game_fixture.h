// SPDX-License-Identifier: MIT
#pragma once
// A headless game on a fresh data folder, for tests that play through screens.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace pw { class ScriptRunner; }

namespace pwtest {

/// A new empty folder under the system's temp folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Where the baked resources are (CTest sets POMWICK_RES).
std::filesystem::path resourceRoot();

/// Starts the game headless on `dataDir`, with every controller type of the game; width and
/// height, if given, are the window's pixels (as --size gives them), else the screen's own; the
/// pixels of one frame in `drawPixelsEvery` are drawn (see EngineOptions).
std::unique_ptr<pw::Engine> startGame(const std::filesystem::path& dataDir, const std::string& locale = "en_US.UTF-8",
                                      const std::string& firstScreen = "01.Intro", int width = 0, int height = 0,
                                      int drawPixelsEvery = 1);

/// Starts the game headless as startGame does, with these options' game options and log sink
/// (each engine has its own; see pw::GameContext).
std::unique_ptr<pw::Engine> startGameWith(const std::filesystem::path& dataDir, pw::GameContext game, pw::LogSink logSink = {});

/// Starts a bare engine headless on a resource folder of the test's own (its Layouts/ and
/// pictures), with no game controllers, showing `firstScreen`.
std::unique_ptr<pw::Engine> startOnResources(const std::filesystem::path& resourceRoot, const std::filesystem::path& dataDir,
                                             const std::string& firstScreen);

/// Steps until the active screen is `name`, at most `seconds` of frames; true when reached.
bool runUntilScreen(pw::Engine& e, const std::string& name, float seconds);
/// Replaces the active screen at once, as the loading screen's activation does; false on a layout error.
bool openScreen(pw::Engine& e, const std::string& name);
/// The first controller of type T in the active screen, or null.
template <typename T>
T* findController(pw::Engine& e) {
    T* found = nullptr;
    e.screens().root()->visit([&](pw::Node& n) {
        for (auto& b : n.behaviours())
            if (!found) found = dynamic_cast<T*>(b.get());
    });
    return found;
}
/// The first node of that name in the active screen (shown or not), or null.
inline pw::Node* findNode(pw::Engine& e, std::string_view name) { return e.screens().root()->find(name); }
void runSeconds(pw::Engine& e, float seconds);

/// Plays script lines through `run` in order; empty when every one held, else the first line
/// that failed with the driver's reason.
std::string playLines(pw::ScriptRunner& run, const std::vector<std::string>& lines);

} // namespace pwtest
