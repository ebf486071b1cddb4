// SPDX-License-Identifier: MIT
#include "platform/gifrec/screen_gif_recorder.h"

#include "platform/device/device.h"
#include "platform/render/renderer.h"

namespace pw {

// Wires the recorder to the engine. The callbacks keep references, not copies, so the renderer and
// the device must both outlive the returned recorder. Headless runs take their frames by game
// time.
std::unique_ptr<FrameGifRecorder> makeScreenGifRecorder(Renderer& renderer, const Device& device, bool headless) {
    FrameGifRecorderOptions o;
    o.grabFrame = [&renderer] { return renderer.readPixels(); };
    o.timeStamp = [&device] {
        LocalTime t = device.now();
        return gifTimeStamp(t.year, t.month, t.day, t.hour, t.minute, t.second);
    };
    o.defaultFolder = device.dataDir() / "Recordings";
    o.followGameTime = headless;
    return std::make_unique<FrameGifRecorder>(o);
}

} // namespace pw
