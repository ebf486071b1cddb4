// SPDX-License-Identifier: MIT
#include "platform/services/frame_grabber.h"

#include "platform/render/renderer.h"

namespace pw {

void FrameGrabber::frameDrawn(Renderer& renderer) {
    if (m_pending.empty()) return;
    std::vector<Handler> handlers;
    handlers.swap(m_pending);   // a handler may ask for the next frame
    Image screen = renderer.readPixels();
    for (const Handler& h : handlers) h(screen);
}

} // namespace pw
