#pragma once
// The desktop's gallery and share kit together, as the engine makes them for a run.

#include "platform/services/desktop_gallery.h"
#include "platform/services/desktop_share_kit.h"
#include "platform/services/frame_grabber.h"

namespace pw {

struct DesktopCapture {
    DesktopCapture(Device& device, RoutineRunner& routines, const FrameClock& clock, bool window)
        : gallery(desktopPicturesFolder(), [&device] { return device.now(); }), shareKit(grabber, gallery, device, routines, clock, window) {}
    FrameGrabber grabber;
    DesktopGallery gallery;
    DesktopShareKit shareKit;
};

} // namespace pw
