// SPDX-License-Identifier: MIT
#pragma once

namespace pw { class ScriptExtensions; }

/// Script expectation `expect gallery-file PATH`: a file at PATH below the gallery's folder.
void RegisterCaptureScriptCommands(pw::ScriptExtensions& extensions);
