// SPDX-License-Identifier: MIT
#pragma once
// The desktop's gallery: the user's pictures folder. Files go below it into the folder the game
// names ("Pomwick/Pictures"), written whole or not at all; the permission is always granted.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/device.h"
#include "platform/services/gallery.h"

namespace pw {

/// The pictures folder: $XDG_PICTURES_DIR when set, else the XDG_PICTURES_DIR entry of
/// user-dirs.dirs ($XDG_CONFIG_HOME, else ~/.config), else ~/Pictures. `env` reads a variable
/// (std::getenv in the game; tests pass their own); `readFile` returns a file's text or nothing.
std::filesystem::path desktopPicturesFolder(
    const std::function<std::optional<std::string>(const char*)>& env,
    const std::function<std::optional<std::string>(const std::filesystem::path&)>& readFile);
/// The same, from this process's environment and files.
std::filesystem::path desktopPicturesFolder();

/// The XDG_PICTURES_DIR entry of a user-dirs.dirs text, "$HOME/" expanded; nothing when absent,
/// relative, or malformed.
std::optional<std::filesystem::path> picturesEntry(std::string_view userDirs, const std::filesystem::path& home);

class DesktopGallery final : public Gallery {
public:
    /// `clock` dates the pictures (a PNG's creation time); none: undated.
    explicit DesktopGallery(std::filesystem::path root, std::function<LocalTime()> clock = {},
                            std::filesystem::path home = homeFolder())
        : m_root(std::move(root)), m_clock(std::move(clock)), m_home(std::move(home)) {}
    static std::filesystem::path homeFolder();
    const std::filesystem::path& root() const { return m_root; }

    GalleryPermission checkPermission(bool addOnly) override;
    /// The folder as a parent finds it in the file manager: from the home folder
    /// ("Pictures/Pomwick/Pictures", "Bilder/Pomwick/Pictures"), else from the pictures folder's
    /// own name.
    std::string placeShown(const std::string& folder) const override;
    void requestPermission(bool addOnly) override;
    /// `folder` is relative to the pictures folder ("Pomwick/Pictures"), created when missing.
    /// A file of that name already there is kept: the new one gets "-2", "-3", ... before the
    /// extension. Refuses folders that leave the pictures folder, by ".." or by a link below
    /// it. The file is made from a fresh temporary (never through a planted one) and is on the
    /// disk when this returns. A PNG gets its sRGB and creation-time chunks.
    Result<std::string> saveBytes(std::span<const std::uint8_t> bytes, const std::string& folder,
                                  const std::string& fileName, const std::string& extension, bool isImage) override;
    /// The one written last, among regular files only (links are not followed).
    Result<std::vector<std::uint8_t>> readNewest(const std::string& folder, const std::string& extension,
                                                 std::size_t maxBytes) override;

private:
    std::filesystem::path m_root;
    std::function<LocalTime()> m_clock;
    std::filesystem::path m_home;
};

} // namespace pw
