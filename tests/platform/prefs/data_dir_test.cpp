// SPDX-License-Identifier: MIT
#include "platform/prefs/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace pw {
namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : m_name(name) {
        // Copied into a string before the change, because setenv or unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // An empty m_old means the variable was not set before, so it is unset again rather than left
    // as an empty string.
    ~EnvOverride() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Held as a bare pointer, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataDirTest, FollowsTheXdgRules) {
    struct Case {
        const char* xdg; // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/pomwick"},
        {nullptr, "/home/kid/.local/share/pomwick"},
        {"", "/home/kid/.local/share/pomwick"},
        {"relative/dir", "/home/kid/.local/share/pomwick"}, // relative values are ignored
    };
    EnvOverride home("HOME", "/home/kid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Destroyed at the end of each pass, so no case sees the value of the one before.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(defaultDataDir(), std::filesystem::path(c.expected));
    }
}

} // namespace
} // namespace pw
