// SPDX-License-Identifier: MIT
#pragma once
// A real scene for the GIF and PNG benchmarks: the scene editor, headless, with an animated
// background, animated and still items, pets and a text sticker spread over it.

#include <memory>
#include <vector>

#include "platform/base/result.h"
#include "platform/engine/engine.h"
#include "platform/image/image.h"

namespace pwbench {

/// The game on the scene editor with the scene set up; in a real window when `window` (a display
/// is needed), else headless. The editor's first-visit tutorials are taken as seen, so nothing
/// covers the scene. Fails with the cause (the engine's, or the setting-up script's failed line).
pw::Result<std::unique_ptr<pw::Engine>> startScene(const std::filesystem::path& dataDir, int width, int height,
                                                   bool window);

/// `count` frames of the scene at 10 frames per second of game time, at width x height pixels;
/// fails as startScene does.
pw::Result<std::vector<pw::Image>> recordSceneFrames(int width, int height, int count);

} // namespace pwbench
