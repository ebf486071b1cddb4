// SPDX-License-Identifier: MIT
#pragma once
// Where the game keeps what it stores between runs; the game and `pomwick prefs` share these.

#include <filesystem>

namespace pw {

/// File name of the preference store inside the data folder.
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

/// $XDG_DATA_HOME/pomwick, or ~/.local/share/pomwick when that is unset or not absolute.
/// Only computes the path; nothing is created.
std::filesystem::path defaultDataDir();

} // namespace pw
