// SPDX-License-Identifier: MIT
#pragma once
// `pomwick backup ...`: a parent's backup of every saved avatar, scene and setting, from the shell.

#include <ostream>
#include <string>
#include <vector>

/// Runs `pomwick backup export FILE | import FILE [--data-dir DIR]`; `args` are the words after
/// "backup". Export writes the file whole or not at all; import adds the file's avatars and
/// scenes into free slots (never over a used one) and takes its settings, or refuses a damaged
/// file with the store unchanged. Both wait for no game to be open on the folder.
/// Returns 0 done, 1 on a read, write or store failure or a refused file, 2 on a usage error.
int runBackupCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
