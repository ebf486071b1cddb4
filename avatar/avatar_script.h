// SPDX-License-Identifier: MIT
#pragma once
// Script commands for the avatar editor:
//   tap-tab K                     brings category tab K into view and taps it
//   expect worn LETTER CODE|none  what the figure shows for category LETTER (A..U)
//   expect mirrored LETTER yes|no whether that category's layer is drawn reversed
//   expect order LAYER N          drawing order of a figure layer ("Wing")
//   expect slot N FIELD VALUE     a member of the record stored in avatar slot N ("sShirt I003",
//                                 "bMShirt true"); `expect slot N empty` for a free slot

namespace pw { class ScriptExtensions; }

void RegisterAvatarScriptCommands(pw::ScriptExtensions& extensions);
