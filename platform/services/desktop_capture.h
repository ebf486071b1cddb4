// SPDX-License-Identifier: MIT
#pragma once
// The desktop's gallery and share kit together, as the engine makes them for a run.

#include <memory>

#include "platform/services/desktop_gallery.h"
#include "platform/services/desktop_share_kit.h"
#include "platform/services/frame_grabber.h"

namespace pw {

struct DesktopCapture {
    /// `own` replaces the pictures folder as the gallery (the browser hands files over as downloads);
    /// `shareSheet` is the device's own way of sharing a file, where it has one.
    DesktopCapture(Device& device, RoutineRunner& routines, const FrameClock& clock, bool window,
                   std::unique_ptr<Gallery> own = nullptr, std::unique_ptr<FileSharer> shareSheet = nullptr)
        : gallery(own ? std::move(own)
                      : std::make_unique<DesktopGallery>(desktopPicturesFolder(), [&device] { return device.now(); })),
          sharer(std::move(shareSheet)), shareKit(grabber, *gallery, device, routines, clock, window, sharer.get()) {}
    FrameGrabber grabber;
    std::unique_ptr<Gallery> gallery;
    /// The device's share sheet (the browser's); none on the desktop.
    std::unique_ptr<FileSharer> sharer;
    DesktopShareKit shareKit;
};

} // namespace pw
