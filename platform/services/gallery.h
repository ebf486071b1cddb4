// SPDX-License-Identifier: MIT
#pragma once
// The device gallery as the game sees it: the write permission and saving a media file where the
// player finds it. The desktop implementation writes into the user's pictures folder.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace pw {

enum class GalleryPermission { Denied, Granted, Ask, Limited };

class Gallery {
public:
    virtual ~Gallery() = default;
    /// addOnly asks only for the right to add files (what the capture needs).
    virtual GalleryPermission checkPermission(bool addOnly) = 0;
    /// Shows the system's request; the answer is not awaited (the player taps again).
    virtual void requestPermission(bool addOnly) = 0;
    /// How a person finds `folder` (as given to saveBytes) on this device, for the message that
    /// says where a picture went; the folder itself where the gallery is the system's own.
    virtual std::string placeShown(const std::string& folder) const { return folder; }
    /// Saves bytes as <folder>/<fileName><extension> (extension with its dot) and returns the
    /// saved file's full path; a failure leaves no partial file behind.
    virtual Result<std::string> saveBytes(std::span<const std::uint8_t> bytes, const std::string& folder,
                                          const std::string& fileName, const std::string& extension,
                                          bool isImage) = 0;
    /// The newest file of `folder` (as given to saveBytes) whose name ends in `extension`, whole,
    /// at most `maxBytes`; for reading back what the game saved there (a parent's backup). Fails
    /// where files cannot be read back (the browser's downloads) or none is there.
    virtual Result<std::vector<std::uint8_t>> readNewest(const std::string& folder, const std::string& extension,
                                                         std::size_t maxBytes) {
        (void)folder, (void)extension, (void)maxBytes;
        return fail("gallery: files cannot be read back here");
    }
};

} // namespace pw
