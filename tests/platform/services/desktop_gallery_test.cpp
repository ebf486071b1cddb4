// The desktop gallery: which folder is the user's pictures folder, and saving into it.
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/image/file_bytes.h"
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

} // namespace
