// SPDX-License-Identifier: MIT
// The desktop gallery: which folder is the user's pictures folder, and saving into it.
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "platform/services/desktop_gallery.h"
#include "tests/support/game_fixture.h"

namespace {

// Checks how the desktop pictures folder is chosen and how pictures are saved below it. The fake
// system answers environment and file lookups from two maps, so the choice of folder does not
// depend on the machine running the test. The saving tests write real files into a temporary
// folder and read them back.
struct FakeSystem {
    std::map<std::string, std::string> env;
    std::map<std::string, std::string> files;
    std::filesystem::path folder() {
        return pw::desktopPicturesFolder(
            [this](const char* n) -> std::optional<std::string> {
                // An unset name gives nullopt rather than an empty string, so the two cases stay
                // distinct.
                auto it = env.find(n);
                return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
            },
            [this](const std::filesystem::path& p) -> std::optional<std::string> {
                // The lookup compares exact path strings, so a path spelled differently from the
                // key counts as a missing file.
                auto it = files.find(p.string());
                return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
            });
    }
};

TEST(DesktopGalleryTest, PicturesFolderPrecedence) {
    FakeSystem s;
    s.env["HOME"] = "/home/kid";
    EXPECT_EQ(s.folder(), "/home/kid/Pictures");
    s.files["/home/kid/.config/user-dirs.dirs"] = "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(s.folder(), "/home/kid/Bilder");
    // This moves the lookup rather than adding a place: the file under .config is still in the map
    // but no longer consulted, so the default folder returns.
    s.env["XDG_CONFIG_HOME"] = "/etc/kidconf";
    EXPECT_EQ(s.folder(), "/home/kid/Pictures");   // that file is not there
    s.files["/etc/kidconf/user-dirs.dirs"] = "XDG_PICTURES_DIR=\"/srv/photos\"\n";
    EXPECT_EQ(s.folder(), "/srv/photos");
    s.env["XDG_PICTURES_DIR"] = "/tmp/gallery";
    EXPECT_EQ(s.folder(), "/tmp/gallery");
    // A relative value is passed over, and the choice falls back to the entry in user-dirs.dirs.
    s.env["XDG_PICTURES_DIR"] = "relative/ignored";
    EXPECT_EQ(s.folder(), "/srv/photos");
    FakeSystem nobody;
    EXPECT_TRUE(nobody.folder().empty());   // no home: nowhere, and saving says so
}

TEST(DesktopGalleryTest, UserDirsEntries) {
    EXPECT_EQ(pw::picturesEntry("XDG_PICTURES_DIR=\"$HOME/Pics\"", "/h"), std::filesystem::path("/h/Pics"));
    // Blanks around the name and the equals sign and a CRLF ending are accepted, and $HOME alone
    // gives the home folder itself.
    EXPECT_EQ(pw::picturesEntry("  XDG_PICTURES_DIR = \"$HOME\"\r\n", "/h"), std::filesystem::path("/h"));
    // Path comparison is by text, so this holds only because the result is normalised.
    EXPECT_EQ(pw::picturesEntry("XDG_PICTURES_DIR=\"/a/../b\"", "/h"), std::filesystem::path("/b"));
    EXPECT_FALSE(pw::picturesEntry("XDG_PICTURES_DIR=\"Pics\"", "/h"));        // relative
    EXPECT_FALSE(pw::picturesEntry("XDG_PICTURES_DIR=$HOME/Pics", "/h"));      // unquoted
    EXPECT_FALSE(pw::picturesEntry("#XDG_PICTURES_DIR=\"/x\"", "/h"));
    EXPECT_FALSE(pw::picturesEntry("XDG_MUSIC_DIR=\"/x\"", "/h"));
}

TEST(DesktopGalleryTest, SavesIntoCreatedFoldersWithoutOverwriting) {
    pwtest::TempDir dir;
    pw::DesktopGallery g(dir.path() / "Pictures");
    EXPECT_EQ(g.checkPermission(true), pw::GalleryPermission::Granted);
    std::vector<std::uint8_t> a{1, 2, 3}, b{4, 5};
    auto first = g.saveBytes(a, "Pomwick/Pictures", "20260601100000", ".png", true);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, (dir.path() / "Pictures/Pomwick/Pictures/20260601100000.png").string());
    // The same name again: the new file takes the suffix -2 and the first one keeps its name.
    auto second = g.saveBytes(b, "Pomwick/Pictures", "20260601100000", ".png", true);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, (dir.path() / "Pictures/Pomwick/Pictures/20260601100000-2.png").string());
    // Reading both back shows that the second save left the first picture's bytes alone.
    EXPECT_EQ(*pw::readFileBytes(*first), a);
    EXPECT_EQ(*pw::readFileBytes(*second), b);
    // Only the two files: no temporary left behind.
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path() / "Pictures/Pomwick/Pictures")) n += e.is_regular_file();
    EXPECT_EQ(n, 2);
}

TEST(DesktopGalleryTest, RefusesAndReportsFailures) {
    pwtest::TempDir dir;
    pw::DesktopGallery g(dir.path());
    std::vector<std::uint8_t> a{1};
    EXPECT_FALSE(g.saveBytes(a, "../outside", "x", ".png", true));
    // Joining an absolute path with the / operator drops the left side, so this folder would
    // replace the gallery's root.
    EXPECT_FALSE(g.saveBytes(a, "/etc", "x", ".png", true));
    EXPECT_FALSE(g.saveBytes(a, "Pomwick", "../x", ".png", true));
    EXPECT_FALSE(g.saveBytes(a, "Pomwick", ".hidden", "", true));
    // A file where the folder should be: nothing can be written, and it says so.
    std::ofstream(dir.path() / "Pomwick") << "not a folder";
    // The stream above was a temporary, closed at the end of its statement, so the blocking file
    // is already on disk.
    auto r = g.saveBytes(a, "Pomwick/Pictures", "x", ".png", true);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("Pomwick"), std::string::npos);
    // An empty root is what the folder choice yields when there is no home.
    EXPECT_FALSE(pw::DesktopGallery("").saveBytes(a, "Pomwick", "x", ".png", true));
}

// Links planted in the gallery: none is written through, none leads the picture out of it, and
// the failure is told (the capture then shows its failure message, never "saved").
TEST(DesktopGalleryTest, PlantedLinksAreNotFollowed) {
    pwtest::TempDir dir;
    auto pictures = dir.path() / "Pictures";
    auto outside = dir.path() / "elsewhere";
    std::filesystem::create_directories(pictures / "Pomwick/Pictures");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "precious.txt") << "keep";
    pw::DesktopGallery g(pictures);
    std::vector<std::uint8_t> a{1, 2, 3};
    // The old fixed temporary name and the picture's own name, planted as links to another file.
    for (const char* planted : {"20260601100000.png.part", "20260601100000.png"})
        std::filesystem::create_symlink(outside / "precious.txt", pictures / "Pomwick/Pictures" / planted);
    auto saved = g.saveBytes(a, "Pomwick/Pictures", "20260601100000", ".png", true);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(*saved, (pictures / "Pomwick/Pictures/20260601100000-2.png").string());
    EXPECT_EQ(*pw::readFileBytes(*saved), a);
    std::ifstream in(outside / "precious.txt");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // The game's folder as a link out of the pictures folder: refused, nothing written there.
    std::filesystem::remove_all(pictures / "Pomwick");
    std::filesystem::create_symlink(outside, pictures / "Pomwick");
    auto out = g.saveBytes(a, "Pomwick/Pictures", "x", ".png", true);
    ASSERT_FALSE(out);
    EXPECT_NE(out.error().find("link"), std::string::npos) << out.error();
    EXPECT_FALSE(std::filesystem::exists(outside / "Pictures"));
    // The pictures folder itself may be a link (to another disk): that is the user's choice.
    std::filesystem::create_directories(dir.path() / "disk");
    pw::DesktopGallery linked(dir.path() / "Linked");
    std::filesystem::create_symlink(dir.path() / "disk", dir.path() / "Linked");
    ASSERT_TRUE(linked.saveBytes(a, "Pomwick/Pictures", "x", ".png", true));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "disk/Pomwick/Pictures/x.png"));
}

TEST(DesktopGalleryTest, PicturesCarrySrgbAndCreationTime) {
    pwtest::TempDir dir;
    pw::DesktopGallery g(dir.path(), [] { return pw::LocalTime{2026, 6, 1, 10, 0, 5}; });
    pw::Image img(4, 3);
    auto png = pw::encodePng(img, pw::PngCompression::Fast);
    ASSERT_TRUE(png);
    auto saved = g.saveBytes(*png, "Pomwick/Pictures", "p", ".png", true);
    ASSERT_TRUE(saved);
    auto bytes = *pw::readFileBytes(*saved);
    std::string text(bytes.begin(), bytes.end());
    std::size_t ihdr = text.find("IHDR"), srgb = text.find("sRGB"), idat = text.find("IDAT");
    ASSERT_NE(srgb, std::string::npos);
    EXPECT_LT(ihdr, srgb);
    EXPECT_LT(srgb, idat);
    EXPECT_NE(text.find(std::string("tEXtCreation Time\0", 18) + "2026-06-01T10:00:05"), std::string::npos);
    auto decoded = pw::decodePng(bytes);   // libpng checks every chunk's CRC
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width, 4);
    // Once is enough: chunks already there are not doubled.
    auto twice = pw::withGalleryChunks(bytes, "2027-01-01T00:00:00");
    EXPECT_EQ(twice, bytes);
    // Not a PNG (a GIF): unchanged.
    std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a'};
    EXPECT_EQ(pw::withGalleryChunks(gif, "2026-06-01T10:00:05"), gif);
}

// The message after a picture names the folder where a parent finds it in the file manager.
TEST(DesktopGalleryTest, PlaceShownIsWhatTheFileManagerShows) {
    EXPECT_EQ(pw::DesktopGallery("/home/kid/Pictures", {}, "/home/kid").placeShown("Pomwick/Pictures"), "Pictures/Pomwick/Pictures");
    EXPECT_EQ(pw::DesktopGallery("/home/kid/Bilder/", {}, "/home/kid").placeShown("Pomwick/Movies"), "Bilder/Pomwick/Movies");
    EXPECT_EQ(pw::DesktopGallery("/home/kid/Media/Photos", {}, "/home/kid").placeShown("Pomwick/Pictures"),
              "Media/Photos/Pomwick/Pictures");
    EXPECT_EQ(pw::DesktopGallery("/srv/photos", {}, "/home/kid").placeShown("Pomwick/Pictures"), "photos/Pomwick/Pictures");
    EXPECT_EQ(pw::DesktopGallery("/srv/photos", {}, "").placeShown("Pomwick/Pictures"), "photos/Pomwick/Pictures");
}

} // namespace
