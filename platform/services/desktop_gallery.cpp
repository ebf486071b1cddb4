/*
 * Finds the user's pictures folder and writes picture files below it. desktopPicturesFolder()
 * hands readers for the real environment and files to the overload that picks the folder, which
 * asks picturesEntry about the desktop's own settings text. DesktopGallery takes a folder as its
 * root, and saveBytes checks the names it is given, makes the subfolder, looks for a free name and
 * writes. Problems come back as a failed Result, so an empty root is reported when something is
 * saved.
 */
#include "platform/services/desktop_gallery.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/image/file_bytes.h"

namespace pw {
namespace {

// Returns a view into the same text, so that text must outlive it. '\r' is cut at the end, which
// lets files with CRLF line ends parse.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A folder name the game gives: relative, no "..", no empty or dot parts.
bool safeRelative(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        std::string s = part.string();
        // "a/../b" fails on its second part, and "a/" on the empty part that a trailing slash
        // yields.
        if (s.empty() || s == "." || s == "..") return false;
    }
    return true;
}

// A plain file name: no folder part, not hidden, no control characters.
bool safeName(const std::string& s) {
    if (s.empty() || s.front() == '.') return false;
    // unsigned char matters: as signed values, the bytes of UTF-8 letters would be negative and
    // fail the 0x20 test.
    for (unsigned char c : s)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path> picturesEntry(std::string_view text, const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != "XDG_PICTURES_DIR") continue;
        std::string_view value = trim(line.substr(eq + 1));
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::filesystem::path p;
        // With home /home/u, "$HOME/Art" becomes /home/u/Art. The slash is cut off with the
        // prefix, because joining a path that starts with one would replace home.
        if (value == "$HOME") p = home;
        else if (value.starts_with("$HOME/")) p = home / std::string(value.substr(6));
        else if (value.starts_with("/")) p = std::string(value);
        else continue;
        found = p.lexically_normal();   // the last entry wins, as the desktop's own tools read it
    }
    return found;
}

std::filesystem::path desktopPicturesFolder(
    const std::function<std::optional<std::string>(const char*)>& env,
    const std::function<std::optional<std::string>(const std::filesystem::path&)>& readFile) {
    auto var = [&](const char* name) -> std::string {
        auto v = env(name);
        return v ? *v : std::string();
    };
    // A relative value is passed over like an unset one, and the search goes on.
    if (std::string d = var("XDG_PICTURES_DIR"); !d.empty() && std::filesystem::path(d).is_absolute()) return d;
    std::filesystem::path home = var("HOME");
    std::filesystem::path config = var("XDG_CONFIG_HOME");
    if (config.empty() || !config.is_absolute()) config = home / ".config";
    if (auto text = readFile(config / "user-dirs.dirs"))
        if (auto entry = picturesEntry(*text, home)) return *entry;
    if (home.empty() || !home.is_absolute()) return {};   // nowhere sensible: saving reports it
    return home / "Pictures";
}

std::filesystem::path desktopPicturesFolder() {
    return desktopPicturesFolder(
        [](const char* name) -> std::optional<std::string> {
            const char* v = std::getenv(name);
            return v ? std::optional<std::string>(v) : std::nullopt;
        },
        [](const std::filesystem::path& p) -> std::optional<std::string> {
            std::ifstream in(p);
            if (!in) return std::nullopt;
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        });
}

GalleryPermission DesktopGallery::checkPermission(bool) { return GalleryPermission::Granted; }

void DesktopGallery::requestPermission(bool) {}

Result<std::string> DesktopGallery::saveBytes(std::span<const std::uint8_t> bytes, const std::string& folder,
                                              const std::string& fileName, const std::string& extension, bool) {
    if (!safeRelative(folder)) return fail("gallery: refused folder \"", folder, "\"");
    if (!safeName(fileName + extension)) return fail("gallery: refused file name \"", fileName, extension, "\"");
    if (m_root.empty()) return fail("gallery: no pictures folder");
    std::filesystem::path dir = m_root / folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("gallery: cannot make ", dir.string(), ": ", ec.message());
    std::filesystem::path path = dir / (fileName + extension);
    // If a.png exists, a-2.png is tried next, then a-3.png. An error from exists() counts as a
    // free name and leaves the write to report the trouble.
    for (int n = 2; std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = dir / (fileName + "-" + std::to_string(n) + extension);
    if (Status s = writeFileBytes(path, bytes); !s) return fail("gallery: ", s.error());
    return path.string();
}

} // namespace pw
