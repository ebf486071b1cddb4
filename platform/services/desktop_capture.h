#pragma once
// The desktop's gallery and share kit together, as the engine makes them for a run.

#include "platform/services/desktop_gallery.h"
#include "platform/services/desktop_share_kit.h"

namespace pw {

struct DesktopCapture {
    DesktopCapture(Renderer& renderer, Device& device, RoutineRunner& routines, const FrameClock& clock, bool window)
        : gallery(desktopPicturesFolder()), shareKit(renderer, gallery, device, routines, clock, window) {}
    DesktopGallery gallery;
    DesktopShareKit shareKit;
};

} // namespace pw
