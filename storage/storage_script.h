#pragma once
// Script commands that change the store as `pomwick prefs` does between two runs of the game, so
// a script can start the game again on a store whose keys were deleted or rewritten.

namespace pw { class ScriptExtensions; }

/// `set-pref KEY int|float|string VALUE` and `delete-pref KEY`: written and flushed at once.
void RegisterStorageScriptCommands(pw::ScriptExtensions& extensions);
