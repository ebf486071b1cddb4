// SPDX-License-Identifier: MIT
#pragma once
// The desktop's gallery and share kit together, as the engine makes them for a run.

#include <memory>

#include "platform/services/desktop_gallery.h"
#include "platform/services/desktop_share_kit.h"
#include "platform/services/frame_grabber.h"

namespace pw {

struct DesktopCapture {
    /// `own` replaces the pictures folder as the gallery (the browser hands files over as downloads).
    DesktopCapture(Device& device, RoutineRunner& routines, const FrameClock& clock, bool window,
                   std::unique_ptr<Gallery> own = nullptr)
        : gallery(own ? std::move(own)
                      : std::make_unique<DesktopGallery>(desktopPicturesFolder(), [&device] { return device.now(); })),
          shareKit(grabber, *gallery, device, routines, clock, window) {}
    FrameGrabber grabber;
    std::unique_ptr<Gallery> gallery;
    DesktopShareKit shareKit;
};

} // namespace pw
