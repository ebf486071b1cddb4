// SPDX-License-Identifier: MIT
#pragma once
// Script commands for item grids: `tap-item INDEX [LETTER]` scrolls the shown grid (of that
// category, when several are shown) until the button is in view and taps it;
// `expect mark INDEX [LETTER]` and `expect mark none [LETTER]` check the selection mark.

namespace pw { class ScriptExtensions; }

void RegisterItemGridScriptCommands(pw::ScriptExtensions& extensions);
