// What an installed game relies on before its window opens: finding its resources from where the
// program lies, and the remembered window placement surviving damage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/engine/desktop_window.h"
#include "platform/screen/resources.h"
#include "tests/platform/prefs/scratch_dir.h"

namespace {

using pw::test::ScratchDir;

void makeBakedTree(const std::filesystem::path& p) { std::filesystem::create_directories(p / "Layouts"); }

class ResourceRootTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* v = std::getenv("POMWICK_RES")) saved = v;
        unsetenv("POMWICK_RES");
    }
    void TearDown() override {
        if (!saved.empty()) setenv("POMWICK_RES", saved.c_str(), 1);
    }
    ScratchDir dir;
    std::string saved;
};

TEST_F(ResourceRootTest, InstalledBuildAndOverride) {
    // Installed: <prefix>/bin/pomwick finds <prefix>/share/pomwick.
    makeBakedTree(dir.path() / "usr/share/pomwick");
    std::filesystem::create_directories(dir.path() / "usr/bin");
    EXPECT_EQ(pw::findResourceRoot(dir.path() / "usr/bin", "/built/in"), (dir.path() / "usr/share/pomwick").lexically_normal());
    // The build folder: build/app/pomwick finds build/res.
    makeBakedTree(dir.path() / "build/res");
    std::filesystem::create_directories(dir.path() / "build/app");
    EXPECT_EQ(pw::findResourceRoot(dir.path() / "build/app", "/built/in"), (dir.path() / "build/res").lexically_normal());
    // A folder without layouts is not a resource tree: the built-in path is left.
    std::filesystem::create_directories(dir.path() / "other/share/pomwick");
    std::filesystem::create_directories(dir.path() / "other/bin");
    EXPECT_EQ(pw::findResourceRoot(dir.path() / "other/bin", "/built/in"), "/built/in");
    EXPECT_EQ(pw::findResourceRoot({}, "/built/in"), "/built/in");
    // POMWICK_RES wins over everything.
    setenv("POMWICK_RES", "/from/env", 1);
    EXPECT_EQ(pw::findResourceRoot(dir.path() / "usr/bin", "/built/in"), "/from/env");
}

TEST(WindowPlacementTest, RoundTripAndDamage) {
    ScratchDir dir;
    auto file = dir.path() / pw::kWindowFileName;
    EXPECT_FALSE(pw::loadWindowPlacement(file));   // first start: nothing remembered
    ASSERT_TRUE(pw::saveWindowPlacement(file, {540, 960, true}));
    auto p = pw::loadWindowPlacement(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, 540);
    EXPECT_EQ(p->height, 960);
    EXPECT_TRUE(p->fullscreen);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    const char* damaged[] = {"", "{", "[]", R"({"width": "wide", "height": 960})", R"({"width": 10, "height": 10})",
                             R"({"width": 99999999, "height": 960})", R"({"height": 960})"};
    for (const char* text : damaged) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(pw::loadWindowPlacement(file)) << text;
    }
    // A missing full-screen flag means windowed.
    std::ofstream(file, std::ios::trunc) << R"({"width": 600, "height": 1000})";
    ASSERT_TRUE(pw::loadWindowPlacement(file));
    EXPECT_FALSE(pw::loadWindowPlacement(file)->fullscreen);
}

} // namespace
