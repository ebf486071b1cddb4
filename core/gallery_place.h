// SPDX-License-Identifier: MIT
#pragma once
// Where a finished picture or GIF was put, as its completion message names it. The capture
// decides the place with the route it stores by, so the message can only name where the file went.

#include <string>

struct GalleryPlace {
    bool bAlbum = false;   // an album of the device's gallery; else a folder
    std::string sName;     // "Pomwick/Pictures", "Pictures", the album "Pomwick"
};

/// The completion message: the album or the folder sentence, a blank line, the place's name.
inline std::string CompletionText(const std::string& sSentenceAlbum, const std::string& sSentenceFolder,
                                  const GalleryPlace& place) {
    return (place.bAlbum ? sSentenceAlbum : sSentenceFolder) + "\n\n" + place.sName;
}
