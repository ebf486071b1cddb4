// SPDX-License-Identifier: MIT
#pragma once
// Script commands of the scene editor: what its background shows, kept and compared, so a script
// can check as a player would that a saved, loaded or reset scene stands on the picture it had.

namespace pw { class ScriptExtensions; }

/// `keep-background NAME` keeps the pixels GO_Background shows now (drawn alone, without the
/// placed things over it); `expect background NAME` holds when it shows the same pixels again.
/// What is kept lasts for the whole script, across `restart`.
void RegisterSceneScriptCommands(pw::ScriptExtensions& extensions);
