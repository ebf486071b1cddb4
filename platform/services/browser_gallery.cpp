// SPDX-License-Identifier: MIT
#include "platform/services/browser_gallery.h"

#include <emscripten.h>

namespace pw {
namespace {

// Hands the bytes to the page as a browser download and returns the full file name once it starts.
// The folder and image flag are ignored, and the name is checked with its extension attached, so
// an empty base name plus ".png" is refused for its leading dot.
bool plainName(const std::string& s) {
    if (s.empty() || s.front() == '.') return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

std::string mediaType(const std::string& extension) {
    if (extension == ".png") return "image/png";
    if (extension == ".gif") return "image/gif";
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

} // namespace

Result<std::string> BrowserGallery::saveBytes(std::span<const std::uint8_t> bytes, const std::string&,
                                              const std::string& fileName, const std::string& extension, bool) {
    const std::string name = fileName + extension;
    if (!plainName(name)) return fail("gallery: refused file name \"", name, "\"");
    if (bytes.empty()) return fail("gallery: nothing to save in ", name);
    // slice copies the range out of the WebAssembly heap, so the page keeps its own bytes after
    // this call. Without the page object the result is 0.
    int started = EM_ASM_INT(
        { return Module.pomwickPage ? Module.pomwickPage.download(UTF8ToString($0), HEAPU8.slice($1, $1 + $2), UTF8ToString($3)) : 0; },
        name.c_str(), bytes.data(), int(bytes.size()), mediaType(extension).c_str());
    if (!started) return fail("gallery: the page could not start the download of ", name);
    return name;
}

} // namespace pw
