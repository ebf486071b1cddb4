// SPDX-License-Identifier: MIT
#pragma once
// Script commands that change the store as `pomwick prefs` does between two runs of the game, so
// a script can start the game again on a store whose keys were deleted or rewritten.

namespace pw { class ScriptExtensions; }

/// `delete-pref KEY`: removed and flushed at once (`set-pref` is the driver's own).
void RegisterStorageScriptCommands(pw::ScriptExtensions& extensions);
