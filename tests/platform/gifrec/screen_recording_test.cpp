// SPDX-License-Identifier: MIT
// The recorder as the engine wires it: what the main camera draws, at the screen's size, with the
// callbacks arriving from the frame loop.
#include <gtest/gtest.h>

#include "platform/image/file_bytes.h"
#include "platform/screen/services.h"
#include "platform/services/gif_recorder.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/support/game_fixture.h"

namespace pw {
namespace {

TEST(ScreenRecordingTest, TheSceneEditorRecordedHeadlessIsAFortyFrameGifOfTheScreen) {
    pwtest::TempDir dir;
    auto engine = pwtest::startGame(dir.path());
    ASSERT_TRUE(engine);
    ASSERT_TRUE(pwtest::openScreen(*engine, "04.Scene"));
    pwtest::runSeconds(*engine, 0.5f);
    GifRecorder* recorder = engine->services().gifRecorder;
    ASSERT_NE(recorder, nullptr);
    GifRecordSettings settings;
    settings.width = engine->renderer().width();
    settings.height = engine->renderer().height();
    recorder->setRecordSettings(settings);
    recorder->setOutputFolder(dir.path() / "Movies");

    bool ended = false;
    std::string path, error;
    std::vector<float> progress;
    int id = recorder->startRecording({}, [&](int) {
        ended = true;
        GifSaveCallbacks cb;
        cb.onSaveProgress = [&](int, float p) { progress.push_back(p); };
        cb.onFileSaved = [&](int, const std::string& p) { path = p; };
        cb.onFailed = [&](int, const std::string& e) { error = e; };
        recorder->stopAndSave(cb);
    });
    ASSERT_GT(id, 0);
    pwtest::runSeconds(*engine, 3.9f);
    EXPECT_FALSE(ended);
    for (int i = 0; i < 3000 && path.empty() && error.empty(); ++i) engine->step();
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(path.empty());
    // The headless clock is fixed at 2026-06-01 10:00:00.
    EXPECT_EQ(path, (dir.path() / "Movies" / "20260601100000.gif").string());
    EXPECT_EQ(progress.back(), 1.0f);

    auto bytes = readFileBytes(path);
    ASSERT_TRUE(bytes);
    test::DecodedGif gif = test::decodeWithGiflib(*bytes);
    EXPECT_EQ(gif.width, engine->renderer().width());
    EXPECT_EQ(gif.height, engine->renderer().height());
    EXPECT_EQ(gif.frameCount, 40);
    EXPECT_EQ(gif.loopCount, 1);
    ASSERT_FALSE(gif.composited.empty());
    // The last frame shows the screen as drawn now, give or take the colour reduction.
    Image now = engine->renderer().readPixels();
    long far = 0;
    for (std::size_t i = 0; i < now.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) far += std::abs(int(now.rgba[i + c]) - int(gif.composited.back().rgba[i + c])) > 24;
    EXPECT_LT(double(far) / double(now.width * now.height), 0.01);
}

} // namespace
} // namespace pw
