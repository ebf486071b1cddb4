// SPDX-License-Identifier: MIT
#pragma once
// Commands and expectations that the game adds to the script driver (the driver itself knows
// only the engine): the game registers them with its controllers, in the ControllerRegistry that
// the engine is made with, and every ScriptRunner on that engine consults them.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pw {

class ScriptRunner;

/// Runs an added command or expectation with the line's words (words[0] is the command, or
/// "expect" for expectations); returns "" when it held, else why not.
using ScriptExtensionFn = std::function<std::string(ScriptRunner&, const std::vector<std::string>& words)>;

class ScriptExtensions {
public:
    void addCommand(const std::string& name, ScriptExtensionFn fn) { m_commands[name] = std::move(fn); }
    void addExpectation(const std::string& kind, ScriptExtensionFn fn) { m_expectations[kind] = std::move(fn); }
    const ScriptExtensionFn* command(const std::string& name) const { return find(m_commands, name); }
    const ScriptExtensionFn* expectation(const std::string& kind) const { return find(m_expectations, kind); }

private:
    static const ScriptExtensionFn* find(const std::map<std::string, ScriptExtensionFn>& m, const std::string& k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : &it->second;
    }
    std::map<std::string, ScriptExtensionFn> m_commands, m_expectations;
};

} // namespace pw
