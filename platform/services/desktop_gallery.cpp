// SPDX-License-Identifier: MIT
#include "platform/services/desktop_gallery.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/safe_file.h"
#include "platform/image/png_codec.h"

namespace pw {
namespace {

// Finds the user's pictures folder, saves files below it without replacing existing ones, and
// reads the newest one back. The folder comes from the environment, then the desktop's
// user-dirs.dirs file, then the home folder. Saving and reading both check the game's folder name
// first, so a refused name never touches the disk.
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
        // Iterating "a/" gives "a" and then an empty part, so a trailing slash is refused too.
        if (s.empty() || s == "." || s == "..") return false;
    }
    return true;
}

// A plain file name: no folder part, not hidden, no control characters.
bool safeName(const std::string& s) {
    if (s.empty() || s.front() == '.') return false;
    for (unsigned char c : s)
        if (c < 0x20 || c == '/' || c == '\\') return false;
    return true;
}

} // namespace

// Returns the last usable entry, or nothing. A malformed later line is skipped and leaves an
// earlier match standing. With home /home/u, the value "$HOME/Pics" gives /home/u/Pics; a relative
// value is ignored.
std::optional<std::filesystem::path> picturesEntry(std::string_view text, const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a line break. npos + 1 would wrap to 0 and the same text would be
        // read forever, so the rest is emptied instead.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || trim(line.substr(0, eq)) != "XDG_PICTURES_DIR") continue;
        std::string_view value = trim(line.substr(eq + 1));
        // A lone quote is both front and back, so the length test must come first: size() - 2
        // below would wrap.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        std::filesystem::path p;
        if (value == "$HOME") p = home;
        else if (value.starts_with("$HOME/")) p = home / std::string(value.substr(6));
        else if (value.starts_with("/")) p = std::string(value);
        else continue;
        found = p.lexically_normal();   // the last entry wins, as the desktop's own tools read it
    }
    return found;
}

// Both lookups are passed in, so the search order can run without the real environment or disk. An
// unset variable and an empty one count the same.
std::filesystem::path desktopPicturesFolder(
    const std::function<std::optional<std::string>(const char*)>& env,
    const std::function<std::optional<std::string>(const std::filesystem::path&)>& readFile) {
    auto var = [&](const char* name) -> std::string {
        auto v = env(name);
        return v ? *v : std::string();
    };
    if (std::string d = var("XDG_PICTURES_DIR"); !d.empty() && std::filesystem::path(d).is_absolute()) return d;
    std::filesystem::path home = var("HOME");
    std::filesystem::path config = var("XDG_CONFIG_HOME");
    if (config.empty() || !config.is_absolute()) config = home / ".config";
    if (auto text = readFile(config / "user-dirs.dirs"))
        if (auto entry = picturesEntry(*text, home)) return *entry;
    // Tested only after the config lookup, since an absolute entry there is usable without a home
    // folder.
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

std::filesystem::path DesktopGallery::homeFolder() {
    // A relative or empty HOME counts as no home.
    const char* h = std::getenv("HOME");
    return h && *h == '/' ? std::filesystem::path(h) : std::filesystem::path();
}

std::string DesktopGallery::placeShown(const std::string& folder) const {
    // What the file manager shows: the path from the home folder it opens in, else the pictures
    // folder's own name as its side bar lists it.
    std::filesystem::path root = m_root.lexically_normal();
    if (!m_home.empty()) {
        std::filesystem::path rel = root.lexically_relative(m_home.lexically_normal());
        // A first part of ".." means the pictures folder lies outside home, and "." means it is
        // home itself; both fall through to the folder's own name. With home /home/u and root
        // /home/u/Pictures, folder "Game" shows as "Pictures/Game".
        if (!rel.empty() && *rel.begin() != ".." && rel != ".") return (rel / folder).string();
    }
    // A trailing slash leaves filename() empty: for "/media/pics/" the parent path is
    // "/media/pics", which gives "pics".
    std::filesystem::path name = root.filename().empty() ? root.parent_path().filename() : root.filename();
    return (name / folder).string();
}

void DesktopGallery::requestPermission(bool) {}

Result<std::string> DesktopGallery::saveBytes(std::span<const std::uint8_t> bytes, const std::string& folder,
                                              const std::string& fileName, const std::string& extension, bool isImage) {
    if (!safeRelative(folder)) return fail("gallery: refused folder \"", folder, "\"");
    if (!safeName(fileName + extension)) return fail("gallery: refused file name \"", fileName, extension, "\"");
    if (m_root.empty()) return fail("gallery: no pictures folder");
    // The pictures folder itself is the user's to place (a link to another disk is theirs);
    // below it, every folder is walked without following links, so a planted one leads nowhere.
    std::error_code ec;
    // The error code is not read here, because the open below fails and reports the reason if the
    // folder is not there.
    std::filesystem::create_directories(m_root, ec);
    UniqueFd root(::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root) return fail("gallery: cannot open ", m_root.string(), ": ", std::strerror(errno));
    auto dir = openFolderBelow(root.get(), folder);
    if (!dir) return fail("gallery: ", m_root.string(), ": ", dir.error());

    // Declared outside the block because bytes is only a view: it points into this vector until
    // the write loop ends.
    std::vector<std::uint8_t> withChunks;
    if (isImage && extension == ".png") {
        std::string created;
        if (m_clock) {
            LocalTime t = m_clock();
            char text[32];
            std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
            created = text;
        }
        // Without a clock the creation time passed on is an empty string.
        withChunks = withGalleryChunks(bytes, created);
        bytes = withChunks;
    }
    // A file of that name already there is kept: the new one takes the next free number.
    for (int n = 1; n < 1000; ++n) {
        // The first try has no number, so "a.png" is followed by "a-2.png", up to "a-999.png".
        std::string name = n == 1 ? fileName + extension : fileName + "-" + std::to_string(n) + extension;
        // An error ends the save at once; a false value means the name is taken and the next
        // number is tried.
        auto added = addNewFile(dir->get(), name, bytes);
        if (!added) return fail("gallery: ", (m_root / folder / name).string(), ": ", added.error());
        if (*added) return (m_root / folder / name).string();
    }
    return fail("gallery: every name for ", fileName, extension, " is taken in ", (m_root / folder).string());
}

Result<std::vector<std::uint8_t>> DesktopGallery::readNewest(const std::string& folder, const std::string& extension,
                                                            std::size_t maxBytes) {
    if (!safeRelative(folder)) return fail("gallery: refused folder \"", folder, "\"");
    std::filesystem::path dir = m_root / folder;
    std::error_code ec;
    std::string newest;
    std::filesystem::file_time_type newestTime{};
    // If the folder cannot be opened, the iterator starts at its end, so the loop is skipped and
    // ec is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        std::error_code typeEc;
        // is_regular_file follows links, so links are ruled out before it is asked.
        if (!name.ends_with(extension) || entry.is_symlink(typeEc) || !entry.is_regular_file(typeEc)) continue;
        auto time = entry.last_write_time(typeEc);
        if (typeEc) continue;
        // The first match is taken whatever its time, because a default file time need not be
        // earlier than real ones. Equal times go to the name that sorts later, so the result does
        // not depend on directory order.
        if (newest.empty() || time > newestTime || (time == newestTime && name > newest)) {
            newest = name;
            newestTime = time;
        }
    }
    if (ec) return fail("gallery: cannot read ", dir.string(), ": ", ec.message());
    if (newest.empty()) return fail("gallery: no ", extension, " file in ", dir.string());
    auto text = readRegularFile(dir / newest, maxBytes);
    if (!text) return fail("gallery: ", text.error());
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

} // namespace pw
