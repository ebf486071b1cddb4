// SPDX-License-Identifier: MIT
#pragma once
// The GIF recorder as the engine sets it up: frames read back from the renderer after drawing,
// files named by the device's local time, in "Recordings" of the game's data folder by default.

#include <memory>

#include "platform/gifrec/frame_gif_recorder.h"

namespace pw {

class Renderer;
class Device;

std::unique_ptr<FrameGifRecorder> makeScreenGifRecorder(Renderer& renderer, const Device& device, bool headless);

} // namespace pw
