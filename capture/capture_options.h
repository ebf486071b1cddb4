// SPDX-License-Identifier: MIT
#pragma once
// Capture's options for one engine (EngineOptions::game): where the game pretends to run and the
// native plug-in it finds there. A desktop build leaves both unset; tests play through Android
// and iOS with them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "capture/capture_rules.h"
#include "platform/services/native_plugin.h"

struct CaptureOptions {
    /// Where the game runs. Unset: this desktop build, with the run's store flavour and SDK level.
    std::optional<CaptureEnv> SimulatedEnv;
    /// Finds a native plug-in class by name; unset (the desktop), there is none.
    std::function<std::unique_ptr<pw::NativeClass>(const std::string& sClassName)> PluginFinder;
};
