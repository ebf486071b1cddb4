// SPDX-License-Identifier: MIT
// Golden pictures of a few screens drawn by the headless renderer: a change in drawing shows up
// here, not only by eye. The pictures live in tests/golden/; after an intended change, look at
// the new ones and regenerate them with tools/update_golden.sh.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/script/script_runner.h"
#include "storage/base64.h"
#include "tests/support/game_fixture.h"

namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(POMWICK_SOURCE_DIR) / "tests" / "golden";

// Half size, each pixel the mean of a 2 x 2 block: small files, and single-pixel edge
// differences between machines fade under the tolerance.
pw::Image halfSize(const pw::Image& full) {
    pw::Image half(full.width / 2, full.height / 2);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = full.pixel(2 * x, 2 * y)[c] + full.pixel(2 * x + 1, 2 * y)[c] + full.pixel(2 * x, 2 * y + 1)[c] +
                          full.pixel(2 * x + 1, 2 * y + 1)[c];
                half.pixel(x, y)[c] = std::uint8_t((sum + 2) / 4);
            }
    return half;
}

// A pixel differs when a channel moved by more than kChannelTolerance; a picture matches when at
// most kDifferingShare of its pixels differ (anti-aliasing and font hinting noise).
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.004;

double differingShare(const pw::Image& a, const pw::Image& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > kChannelTolerance) { ++differing; break; }
    return double(differing) / double(a.rgba.size() / 4);
}

void checkGoldenPicture(const pw::Image& shot, const std::string& name) {
    std::filesystem::path file = kGoldenDir / (name + ".png");
    if (std::getenv("POMWICK_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(kGoldenDir);
        ASSERT_TRUE(pw::savePngFile(shot, file).ok()) << file;
        return;
    }
    auto golden = pw::loadPngFile(file);
    ASSERT_TRUE(golden.ok()) << file << ": " << golden.error() << " (tools/update_golden.sh makes it)";
    ASSERT_EQ(golden->width, shot.width);
    ASSERT_EQ(golden->height, shot.height);
    double share = differingShare(*golden, shot);
    if (share > kDifferingShare) {
        std::filesystem::path actual = std::filesystem::temp_directory_path() / ("pomwick-golden-" + name + ".png");
        (void)pw::savePngFile(shot, actual);
        ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ from " << file << "; this run drew "
                      << actual << ". If the change is meant, run tools/update_golden.sh and look at the new pictures.";
    }
}

void checkGolden(pw::Engine& e, const std::string& name) { checkGoldenPicture(halfSize(e.renderer().readPixels()), name); }

TEST(GoldenScreensTest, IntroMenuAgeWindowSceneAndAvatarEditorDrawAsBefore) {
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    std::ostringstream log;
    pw::ScriptRunner run(*e, log);
    auto play = [&](const std::vector<std::string>& lines) { ASSERT_EQ(run.runLines(lines, "golden"), 0) << log.str(); };

    play({"frames 1"});
    checkGolden(*e, "01-intro");
    play({"expect screen 02.Main within 15", "wait 1", "expect shown GO_WindowAge"});
    checkGolden(*e, "02-menu-age-window");
    play({"tap OnClickRight", "tap OnClickRight", "tap OnClickRight", "tap OnClickRight", "tap OnClickRight",
          "tap OnClickRight", "tap OnClickRight", "tap OnClickAccept", "wait 1"});
    checkGolden(*e, "03-menu");
    play({"tap OnClickPlay", "expect screen 04.Scene within 15", "wait 1"});
    checkGolden(*e, "04-scene-editor");
    play({"open-screen 05.Avatar 0", "wait 1"});
    checkGolden(*e, "05-avatar-editor");
}

TEST(GoldenScreensTest, ASavedScenesThumbnailShowsTheSceneAsComposed) {
    // What the slot's picture shows, not only its size: an all-white picture, or one with the
    // save window drawn in, differs from this one.
    pwtest::TempDir dir;
    auto e = pwtest::startGame(dir.path());
    ASSERT_TRUE(e);
    std::ostringstream log;
    pw::ScriptRunner run(*e, log);
    ASSERT_EQ(run.runLines({"expect screen 02.Main within 15", "tap OnClickRight", "tap OnClickAccept", "tap OnClickPlay",
                            "expect screen 04.Scene within 15", "tap OnClickClose", "wait 0.6", "tap OnClickCategory 5",
                            "tap-item 5 F", "tap OnClickCategory 2", "tap-item 3 C", "tap OnClickCategory 1", "tap-item 7 B",
                            "drag-node Image_Etc0 150 120", "tap OnClickMenu", "tap OnClickSaveLoad", "wait 0.5",
                            "tap OnClickSave 0", "expect shown GO_ScreenShot0 within 2"},
                           "thumbnail"),
              0)
        << log.str();
    std::string text = e->prefs().getString("SceneImage0", "");
    auto jpeg = Base64Decode(text);
    ASSERT_TRUE(jpeg) << jpeg.error();
    auto thumbnail = pw::decodeJpeg(*jpeg);
    ASSERT_TRUE(thumbnail) << thumbnail.error();
    checkGoldenPicture(*thumbnail, "06-scene-thumbnail");
}

} // namespace
