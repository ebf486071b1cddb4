#pragma once
// A real scene for the GIF and PNG benchmarks: the scene editor, headless, with an animated
// background, animated and still items, pets and a text sticker spread over it.

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/image/image.h"

namespace pwbench {

/// The game on the scene editor with the scene set up; in a real window when `window` (a display
/// is needed), else headless. Null when the game or its resources could not be started.
std::unique_ptr<pw::Engine> startScene(const std::filesystem::path& dataDir, int width, int height, bool window);

/// `count` frames of the scene at 10 frames per second of game time, at width x height pixels.
/// Empty when the game or its resources could not be started.
std::vector<pw::Image> recordSceneFrames(int width, int height, int count);

} // namespace pwbench
