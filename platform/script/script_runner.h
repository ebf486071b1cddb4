// SPDX-License-Identifier: MIT
#pragma once
// The scripted driver: runs a test script against the game between frames, one command a line,
// as a player would (taps, drags, keys, typing) and checks what the game shows and stores.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace pw {

class ScriptRunner {
public:
    explicit ScriptRunner(Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

    /// Runs the script; 0 when it ends, or when the game quits and the next line is `expect quit`;
    /// 1 on the first failed line (a quit the script does not expect is one).
    int runFile(const std::filesystem::path& file);
    int runLines(const std::vector<std::string>& lines, const std::string& source);
    /// Runs line `index` (from 0) of a script as runLines does, for a caller that gives the
    /// frames back in between (the browser): nothing while the script goes on, else how it ends
    /// (0, or 1 with the failed line written); past the last line it has ended with 0.
    std::optional<int> runLine(const std::vector<std::string>& lines, std::size_t index, const std::string& source);

    /// Runs one command; returns an error message, or "" when it held.
    std::string execute(const std::string& line);

    // For commands the game adds (platform/script/script_extensions.h).
    Engine& engine() { return m_engine; }
    void stepFrames(int n) { frames(n); }
    /// Taps the visible centre of a node once it stands still; fails when something else still
    /// lies on top of it then.
    std::string tapNode(Node& n);

private:
    void frames(int n);
    std::string tapAt(Vec2 px, Node* expect);
    Node* findShown(const std::string& name);
    Node* findButton(const std::string& handler, const std::string* arg, std::string& why);
    std::string expect(const std::vector<std::string>& args, const std::string& line);
    /// An expectation with an optional trailing "within S".
    std::string expectWithin(std::vector<std::string> args, std::string line);
    std::string dump(const std::filesystem::path& file);
    /// Releases the pointer a drag-hold left pressed.
    std::string drop();
    Vec2 visibleCentre(Node& n) const;
    /// Steps frames until the node stands still on screen and a press reaches it (at most two seconds).
    void waitUntilStill(Node& n);
    bool reaches(Vec2 px, Node& target) const;
    /// A step begins (a tap, key, drag or typing) or an expectation held: `expect sound` looks
    /// only at effects played from here on.
    void markAction();

    Engine& m_engine;
    std::ostream& m_out;
    bool m_quitByGame = false;
    bool m_stopped = false;
    std::optional<Vec2> m_held;  // where the pointer is held down by drag-hold, until drop
    std::size_t m_effectsSeen = 0;
};

/// Splits a script line into words; "quoted words" keep their spaces, \n turns into a line break.
std::vector<std::string> splitScriptLine(const std::string& line);

} // namespace pw
