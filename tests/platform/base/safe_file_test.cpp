// SPDX-License-Identifier: MIT
// Reading and writing files that someone with the data folder may have planted or replaced.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/base/safe_file.h"
#include "tests/platform/prefs/scratch_dir.h"

namespace {

using pw::test::ScratchDir;

// Sets up real files, links, pipes and folders in a scratch folder, then checks that reading,
// replacing and adding files do not go through links and leave no stray files. Each test plants
// its obstacles first, makes the call, and then looks at the disk as well as at the returned
// result. The two helpers serve that second look: one gives a file's contents, the other counts
// the names in a folder.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Does not descend, and counts a link as one name even when its target is missing, so a leftover
// temporary shows up as one too many.
int entries(const std::filesystem::path& dir) {
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

TEST(SafeFileTest, ReadsOnlyBoundedRegularFiles) {
    ScratchDir dir;
    auto file = dir.path() / "a.json";
    std::ofstream(file) << "{\"width\": 1}";
    // The stream above is a temporary, closed at the end of its statement, so all 12 bytes are
    // written by now: a limit of 64 admits them, the 5 below does not.
    auto ok = pw::readRegularFile(file, 64);
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(*ok, "{\"width\": 1}");
    EXPECT_FALSE(pw::readRegularFile(file, 5));                          // larger than asked
    std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");   // never ends
    EXPECT_FALSE(pw::readRegularFile(dir.path() / "zero", 1 << 20));
    std::filesystem::create_symlink(file, dir.path() / "link");          // even to a good file
    EXPECT_FALSE(pw::readRegularFile(dir.path() / "link", 64));
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);        // would wait for a writer
    EXPECT_FALSE(pw::readRegularFile(dir.path() / "fifo", 64));
    EXPECT_FALSE(pw::readRegularFile(dir.path(), 64));                   // a folder
    EXPECT_FALSE(pw::readRegularFile(dir.path() / "missing", 64));
}

TEST(SafeFileTest, ReplacesWithoutWritingThroughLinks) {
    ScratchDir dir;
    auto victim = dir.path() / "victim.txt";
    std::ofstream(victim) << "keep me";
    auto file = dir.path() / "window.json";
    // The old fixed temporary names, and the file itself, planted as links to another file.
    for (const char* planted : {"window.json.tmp", "window.json.part", ".window.json.tmp"})
        std::filesystem::create_symlink(victim, dir.path() / planted);
    std::filesystem::create_symlink(victim, file);
    ASSERT_TRUE(pw::replaceFile(file, std::string_view("new")));
    // slurp follows links, so reading "new" back would also succeed had the link been written
    // through; the victim's text tells the two apart.
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(slurp(file), "new");
    ASSERT_TRUE(pw::replaceFile(file, std::string_view("newer"), pw::Durability::Cached));
    EXPECT_EQ(slurp(file), "newer");
    EXPECT_EQ(entries(dir.path()), 5);   // victim, three planted links, the file: no temporary left
}

TEST(SafeFileTest, FailedReplaceLeavesTheOldFile) {
    ScratchDir dir;
    auto file = dir.path() / "sub" / "x";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "old";
    ::chmod(file.parent_path().c_str(), 0500);
    // Mode 0500 lets names be looked up but not created. The outcome is kept so that the mode is
    // put back before anything is checked.
    bool refused = !pw::replaceFile(file, std::string_view("new"));
    ::chmod(file.parent_path().c_str(), 0700);
    if (::geteuid() != 0) {
        EXPECT_TRUE(refused);   // root writes anyway
    }
    if (refused) {
        EXPECT_EQ(slurp(file), "old");
    }
    // Holds whether the write was refused or, as root, went through: a leftover temporary would
    // make it 2.
    EXPECT_EQ(entries(file.parent_path()), 1);
}

TEST(SafeFileTest, FoldersBelowNeverFollowLinks) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "root" / "A");
    std::filesystem::create_directories(dir.path() / "outside");
    std::filesystem::create_symlink(dir.path() / "outside", dir.path() / "root" / "A" / "B");
    pw::UniqueFd root(::open((dir.path() / "root").c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(root);
    EXPECT_TRUE(pw::openFolderBelow(root.get(), "C/D"));   // made
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "root/C/D"));
    auto through = pw::openFolderBelow(root.get(), "A/B/C");
    EXPECT_FALSE(through);
    EXPECT_EQ(entries(dir.path() / "outside"), 0);
    // The path leads back to the existing folder A, so it is the .. that is refused.
    EXPECT_FALSE(pw::openFolderBelow(root.get(), "A/../A"));

    auto folder = pw::openFolderBelow(root.get(), "A");
    ASSERT_TRUE(folder);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    // The result has two layers: the outer says whether the call worked, the inner whether a file
    // was made.
    auto first = pw::addNewFile(folder->get(), "p.png", bytes);
    ASSERT_TRUE(first);
    EXPECT_TRUE(*first);
    auto again = pw::addNewFile(folder->get(), "p.png", bytes);   // taken: told, not replaced
    ASSERT_TRUE(again);
    EXPECT_FALSE(*again);
    std::filesystem::create_symlink(dir.path() / "outside" / "q.png", dir.path() / "root/A/q.png");
    auto dangling = pw::addNewFile(folder->get(), "q.png", bytes);   // a dangling link is taken too
    ASSERT_TRUE(dangling);
    EXPECT_FALSE(*dangling);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "outside" / "q.png"));
    EXPECT_EQ(entries(dir.path() / "root/A"), 3);   // p.png, B, q.png: no temporaries
}

} // namespace
