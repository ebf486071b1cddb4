// SPDX-License-Identifier: MIT
// What an installed game relies on before its window opens: finding its resources from where the
// program lies, and the remembered window placement surviving damage.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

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
    ASSERT_TRUE(pw::saveWindowPlacement(file, {600, 900, false, true, 40, -20}));
    p = pw::loadWindowPlacement(file);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->maximized);
    EXPECT_EQ(p->x, 40);
    EXPECT_EQ(p->y, -20);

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
    EXPECT_FALSE(pw::loadWindowPlacement(file)->x);
}

// Files planted where window.json goes: none is read past its bound, blocks the start or
// gets a file elsewhere overwritten.
TEST(WindowPlacementTest, HostileFilesBesideTheStore) {
    ScratchDir dir;
    auto file = dir.path() / pw::kWindowFileName;
    auto fresh = [&] { std::filesystem::remove_all(file); };
    std::filesystem::create_symlink("/dev/zero", file);   // endless
    EXPECT_FALSE(pw::loadWindowPlacement(file));
    fresh();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);            // no writer: a plain open waits forever
    EXPECT_FALSE(pw::loadWindowPlacement(file));
    fresh();
    std::filesystem::create_directory(file);
    EXPECT_FALSE(pw::loadWindowPlacement(file));
    fresh();
    std::ofstream(file) << R"({"width": 600, "height": 1000})" << std::string(pw::kWindowFileMaxBytes, ' ');
    EXPECT_FALSE(pw::loadWindowPlacement(file));
    fresh();

    auto victim = dir.path() / "victim";
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, file.string() + ".tmp");
    ASSERT_TRUE(pw::saveWindowPlacement(file, {540, 960, false}));
    std::ifstream in(victim);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    ASSERT_TRUE(pw::loadWindowPlacement(file));
}

TEST(WindowPlacementTest, FitsTheDisplays) {
    std::vector<pw::DisplayArea> one{{0, 0, 1920, 1050}};
    std::vector<pw::DisplayArea> two{{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    struct Case {
        pw::WindowPlacement in;
        const std::vector<pw::DisplayArea>* on;
        int width, height;
        std::optional<int> x, y;
    } cases[] = {
        {{720, 1280}, &one, 590, 1050, {}, {}},                     // shrunk, aspect kept
        {{16384, 16384}, &one, 1050, 1050, {}, {}},                 // planted: fitted, not 16384 squared
        {{600, 900, false, false, 100, 50}, &one, 600, 900, 100, 50},
        {{600, 900, false, false, 5000, 50}, &one, 600, 900, {}, {}},     // a display since gone: centred
        {{600, 900, false, false, 2000, 100}, &two, 600, 900, 2000, 100}, // on the second display
        {{800, 1280, false, false, 2000, 0}, &two, 625, 1000, 2000, 0},   // fitted to the display it is on
        {{600, 900, false, false, 1800, 900}, &one, 600, 900, 1320, 150}, // pulled whole onto it
        {{600, 900}, nullptr, 600, 900, {}, {}},                          // no display known: as it is
    };
    std::vector<pw::DisplayArea> none;
    for (const Case& c : cases) {
        pw::WindowPlacement p = pw::fitToDisplays(c.in, c.on ? *c.on : none, 1.f);
        EXPECT_EQ(p.width, c.width) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(p.height, c.height) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(p.x, c.x) << c.in.width << "x" << c.in.height;
        EXPECT_EQ(p.y, c.y) << c.in.width << "x" << c.in.height;
    }
    EXPECT_EQ(pw::windowScaleForDpi(0), 1);
    EXPECT_EQ(pw::windowScaleForDpi(96), 1);
    EXPECT_EQ(pw::windowScaleForDpi(120), 1);
    EXPECT_EQ(pw::windowScaleForDpi(144), 2);
    EXPECT_EQ(pw::windowScaleForDpi(192), 2);
    EXPECT_EQ(pw::windowScaleForDpi(288), 3);
}

} // namespace
