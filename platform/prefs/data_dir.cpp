// SPDX-License-Identifier: MIT
#include "platform/prefs/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace pw {
namespace {
std::filesystem::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (e.g. started by a service manager): fall back to the account database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}
} // namespace

std::filesystem::path defaultDataDir() {
    // The XDG base-directory rules say relative values are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "pomwick";
    }
    return homeDir() / ".local" / "share" / "pomwick";
}

} // namespace pw
