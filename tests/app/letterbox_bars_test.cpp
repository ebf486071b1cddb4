// SPDX-License-Identifier: MIT
// A landscape window shows the portrait screen between bars: the bars show the screen's own
// background, enlarged, softly blurred and veiled, never black or hard-edged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "tests/support/game_fixture.h"

namespace {

TEST(LetterboxBarsTest, BarsShowTheScreensBackgroundBlurred) {
    pwtest::TempDir dir;
    auto engine = pwtest::startGame(dir.path(), "en_US.UTF-8", "01.Intro", 1280, 720);
    ASSERT_TRUE(engine);
    ASSERT_TRUE(pwtest::runUntilScreen(*engine, "02.Main", 10));
    pwtest::runSeconds(*engine, 1.0f);
    pw::Image shot = engine->renderer().readPixels();
    ASSERT_EQ(shot.width, 1280);
    auto at = [&](int x, int y, int c) { return int(shot.rgba[(std::size_t(y) * shot.width + x) * 4 + c]); };
    // The left bar: 1280 - 720 * 720 / 1280 = 875 columns of bars, about 437 on each side.
    int darkest = 255, steepest = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < 400; ++x)
            for (int c = 0; c < 3; ++c) {
                darkest = std::min(darkest, at(x, y, c));
                if (x > 0) steepest = std::max(steepest, std::abs(at(x, y, c) - at(x - 1, y, c)));
                if (y > 0) steepest = std::max(steepest, std::abs(at(x, y, c) - at(x, y - 1, c)));
            }
    EXPECT_GT(darkest, 60) << "the bars are veiled pictures, not black";
    // The menu's background has outlined clouds, sparkles and props: sharp, they would step by
    // far more than this between neighbouring pixels.
    EXPECT_LE(steepest, 12) << "the bars' picture is blurred";
}

} // namespace
