// SPDX-License-Identifier: MIT
#pragma once
// The browser benchmark of the full scene editor (bench.cpp).

#include <memory>

#include "platform/engine/engine.h"

/// Opens the scene editor with five avatars and 600 objects and measures frames driven by the
/// browser, standing still and while dragging; the page gets `pomwickBench`. `keep` holds the
/// engine until the measurement ends. False when the editor could not be filled.
bool runSceneBench(std::shared_ptr<void> keep, pw::Engine& engine);
