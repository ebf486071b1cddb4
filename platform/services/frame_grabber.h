// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the screen as drawn: asked for during a frame, taken once that frame is drawn and
// before it is shown (after showing, a window's back buffer holds nothing reliable).

#include <functional>
#include <vector>

#include "platform/image/image.h"

namespace pw {

class Renderer;

class FrameGrabber {
public:
    using Handler = std::function<void(const Image& screen)>;
    /// The handler gets the whole screen of the frame being made now.
    void grab(Handler handler) { m_pending.push_back(std::move(handler)); }
    /// The engine, once the frame is drawn: one read-back for every waiting handler.
    void frameDrawn(Renderer& renderer);
    /// A picture of this frame has been asked for.
    bool waiting() const { return !m_pending.empty(); }

private:
    std::vector<Handler> m_pending;
};

} // namespace pw
