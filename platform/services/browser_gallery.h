// SPDX-License-Identifier: MIT
#pragma once
// The browser build's gallery: a picture or GIF the player keeps is handed to her as a download
// (the browser's own downloads, named as the desktop would name the file); there is no folder
// of the game's own to write into. The permission is always granted.

#include "platform/services/gallery.h"

namespace pw {

class BrowserGallery final : public Gallery {
public:
    GalleryPermission checkPermission(bool) override { return GalleryPermission::Granted; }
    void requestPermission(bool) override {}
    /// Starts the download of `fileName + extension`; returns that name (the browser decides
    /// the folder). Refuses names a file system would not take.
    Result<std::string> saveBytes(std::span<const std::uint8_t> bytes, const std::string& folder,
                                  const std::string& fileName, const std::string& extension, bool isImage) override;
};

} // namespace pw
