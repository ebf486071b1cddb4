// SPDX-License-Identifier: MIT
#include "capture/capture_script.h"

#include <filesystem>
#include <system_error>

#include "platform/script/script_extensions.h"
#include "platform/script/script_runner.h"
#include "platform/services/desktop_gallery.h"

namespace {

// Lets a script check that a non-empty regular file lies below the desktop gallery's root. An
// empty string means the expectation holds, and other text is the reason it does not. The path is
// the third argument, and registration ties this function to the name "gallery-file".
std::string ExpectGalleryFile(pw::ScriptRunner& run, const std::vector<std::string>& a) {
    if (a.size() < 3) return "expect gallery-file needs a path";
    auto* gallery = dynamic_cast<pw::DesktopGallery*>(run.engine().services().gallery);
    if (!gallery) return "no desktop gallery";
    std::filesystem::path p = gallery->root() / a[2];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return p.string() + " is not there";
    if (std::filesystem::file_size(p, ec) == 0) return p.string() + " is empty";
    return {};
}

} // namespace

void RegisterCaptureScriptCommands(pw::ScriptExtensions& x) { x.addExpectation("gallery-file", ExpectGalleryFile); }
