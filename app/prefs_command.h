// SPDX-License-Identifier: MIT
#pragma once
// `pomwick prefs ...`: read and change the preference store from the shell.

#include <ostream>
#include <string>
#include <vector>

/// Runs `pomwick prefs list | get KEY | set KEY int|float|string VALUE | delete KEY [--data-dir DIR]`;
/// `args` are the words after "prefs". Values print as stored (strings raw); `list` prints
/// KEY<TAB>TYPE<TAB>VALUE lines with long values cut and control characters escaped.
/// Returns the exit code: 0 done, 1 key not found (get) or store failure, 2 usage error.
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
