// SPDX-License-Identifier: MIT
#include "platform/gifrec/frame_gif_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <thread>

#include "platform/image/file_bytes.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/support/game_fixture.h"

namespace pw {
namespace {

// The drawn frames and the default GIF share this size, so their pixels can be compared one to
// one. The 9:16 shape is also what turns a width of 45 into a height of 80 in the aspect cases.
constexpr int kW = 90, kH = 160;

// A small scene: a flat backdrop, a soft gradient band and a square that moves each frame drawn.
Image sceneFrame(int n) {
    Image img(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = 30, p[1] = 40, p[2] = std::uint8_t(90 + y / 4), p[3] = 255;
            if (y > 120) p[1] = std::uint8_t(100 + x);
        }
    for (int y = 20; y < 40; ++y)
        for (int x = 0; x < 16; ++x) {
            // The square shifts one column per drawn frame and wraps at the right edge: for n = 85
            // it covers columns 85 to 89 and 0 to 10. Its position therefore tells which drawn
            // frame a picture came from, repeating every 90.
            std::uint8_t* p = img.pixel((n + x) % kW, y);
            p[0] = 250, p[1] = 200, p[2] = 40;
        }
    return img;
}

// Peak signal-to-noise ratio in decibels over red, green and blue; every fourth byte is alpha and
// is skipped. Both images must have the same size, since b is read at a's indices. Identical
// pictures return 99 because the formula would divide by zero. The limit of 40 used below means a
// mean squared error under about 6.5.
double psnr(const Image& a, const Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::pow(int(a.rgba[i]) - int(b.rgba[i]), 2);
    double mse = sum / double(a.width * a.height * 3);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A recorder fed by a counter of drawn frames, stepped like the headless engine (1/60 s frames).
class RecorderTest : public ::testing::Test {
protected:
    RecorderTest() {
        FrameGifRecorderOptions o;
        // Reads the counter when called, not when set up, so a grabbed picture shows the count at
        // the moment of the grab.
        o.grabFrame = [this] { return sceneFrame(drawn); };
        // A fixed stamp makes the default file names predictable, and makes two saves in one test
        // collide on purpose.
        o.timeStamp = [] { return std::string("20260601100000"); };
        o.defaultFolder = dir.path() / "own";
        o.followGameTime = true;
        o.threads = 2;
        recorder = std::make_unique<FrameGifRecorder>(o);
        GifRecordSettings s;
        s.width = kW;
        s.height = kH;
        recorder->setRecordSettings(s);
    }
    // The counter goes up before the recorder is told, so the first frame of a test shows
    // sceneFrame(1). The real delta stays at 1/60 s whatever the game delta is, so passing 0 stops
    // game time alone.
    void frame(float gameDelta = 1.f / 60) {
        ++drawn;
        time.gameDelta = gameDelta;
        time.realDelta = 1.f / 60;
        time.frame++;
        recorder->frameDrawn(time);
    }
    // Records until the duration callback; returns how many frames that took.
    int recordToTheEnd() {
        int frames = 0;
        // Ids left from an earlier recording would end the loop below before its first frame.
        durationIds.clear();
        id = recorder->startRecording({}, [this](int i) { durationIds.push_back(i); });
        // The cap of 1000 frames makes a recording that never ends show up as a failed check
        // instead of a hang; a full one takes 241.
        while (durationIds.empty() && frames < 1000) {
            frame();
            ++frames;
        }
        return frames;
    }
    // Saves and steps frames until a saved or failed callback.
    void saveAndWait(const std::string& name = {}) {
        // The callbacks append to the fixture's lists and check that they run on the test's own
        // thread with the id of the last recordToTheEnd.
        GifSaveCallbacks cb;
        cb.onSaveProgress = [this](int i, float p) {
            EXPECT_EQ(i, id);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            progress.push_back(p);
        };
        cb.onFileSaved = [this](int i, const std::string& path) {
            EXPECT_EQ(i, id);
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            saved.push_back(path);
        };
        cb.onFailed = [this](int, const std::string& error) { failures.push_back(error); };
        const std::size_t before = progress.size() + saved.size() + failures.size();
        recorder->stopAndSave(cb, name);
        // Nothing is called back from inside the call.
        EXPECT_EQ(progress.size() + saved.size() + failures.size(), before);
        // The lists grow over several saves in one test, so the wait looks for a change in the
        // number of endings, not for a first one. Progress is left out because it does not end a
        // save.
        const std::size_t ends = saved.size() + failures.size();
        // Callbacks arrive while frames are stepped. The sleep gives work on other threads real
        // time to finish, as simulated frames alone would run out almost at once.
        for (int i = 0; i < 2000 && saved.size() + failures.size() == ends; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Declared before the recorder, so it is destroyed after it and the recorder never outlives
    // its folder object.
    pwtest::TempDir dir;
    std::unique_ptr<FrameGifRecorder> recorder;
    FrameTime time;
    int drawn = 0, id = 0;
    std::vector<int> durationIds;
    std::vector<float> progress;
    std::vector<std::string> saved, failures;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(RecorderTest, FourSecondsAtTenFramesBecomeAFortyFrameGifThatLoopsOnce) {
    recorder->keepRecordedFrames(true);
    recorder->setOutputFolder(dir.path() / "Movies");
    int frames = recordToTheEnd();
    EXPECT_EQ(frames, 241);   // the frame drawn at the start, then 4 s of 1/60 s frames
    EXPECT_EQ(durationIds, std::vector<int>{id});
    ASSERT_EQ(recorder->recordedFrames().size(), 40u);
    // Reaching the duration only calls back; the recorder stays busy until it is told to stop and
    // save.
    EXPECT_TRUE(recorder->recording());
    // Copied before the save, so the comparison does not depend on what the recorder keeps
    // afterwards.
    std::vector<Image> recorded = recorder->recordedFrames();
    saveAndWait();

    ASSERT_EQ(saved.size(), 1u) << (failures.empty() ? "" : failures.front());
    EXPECT_EQ(saved.front(), (dir.path() / "Movies" / "20260601100000.gif").string());
    EXPECT_FALSE(recorder->saving());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_GE(progress.front(), 0.0f);

    auto bytes = readFileBytes(saved.front());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "GIF89a");
    test::DecodedGif gif = test::decodeWithGiflib(*bytes);
    EXPECT_EQ(gif.width, kW);
    EXPECT_EQ(gif.height, kH);
    ASSERT_EQ(gif.frameCount, 40);
    // Delays are in hundredths of a second: 10 is the 0.1 s between recorded frames.
    EXPECT_EQ(gif.delays, std::vector<int>(40, 10));
    EXPECT_TRUE(gif.hasLoopExtension);
    EXPECT_EQ(gif.loopCount, 1);
    for (int i = 0; i < 40; ++i) EXPECT_GT(psnr(gif.composited[std::size_t(i)], recorded[std::size_t(i)]), 40) << i;
    // The frames are the ones due every 0.1 s of game time: the square moved 6 frames each.
    EXPECT_GT(psnr(gif.composited[5], sceneFrame(1 + 30)), 40);
}

TEST_F(RecorderTest, AFolderThatCannotBeWrittenIsAFailureAndLeavesNoFile) {
    // A file where the folder should be: the folder can be neither made nor written into.
    std::ofstream(dir.path() / "blocked") << "x";
    recorder->setOutputFolder(dir.path() / "blocked" / "Movies");
    recordToTheEnd();
    saveAndWait();
    EXPECT_TRUE(saved.empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(recorder->saving());
    for (float p : progress) EXPECT_LT(p, 1.0f);   // never shown as done
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "blocked" / "Movies"));

    // A folder that exists but a file name that points into a missing, unmakeable place.
    failures.clear();
    recordToTheEnd();
    saveAndWait((dir.path() / "blocked" / "x" / "name").string());
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(saved.empty());
}

// With automatic aspect the given height is ignored: 45 * 160 / 90 = 80, not 999. Without it 45 by
// 60 is taken as it stands, even though that distorts the picture. Zero sizes fall back to the
// screen's own.
TEST_F(RecorderTest, SizeSettingsScaleTheFramesAndAutomaticAspectFollowsTheScreen) {
    struct Case {
        int width, height;
        bool autoAspect;
        int gifWidth, gifHeight;
    } cases[] = {{45, 999, true, 45, 80}, {45, 60, false, 45, 60}, {0, 0, true, kW, kH}};
    for (const Case& c : cases) {
        GifRecordSettings s;
        s.width = c.width;
        s.height = c.height;
        s.autoAspect = c.autoAspect;
        recorder->setRecordSettings(s);
        recordToTheEnd();
        saveAndWait();
        ASSERT_FALSE(saved.empty());
        // Paths pile up over the cases, so the newest one belongs to this case.
        auto bytes = readFileBytes(saved.back());
        ASSERT_TRUE(bytes);
        test::DecodedGif gif = test::decodeWithGiflib(*bytes);
        EXPECT_EQ(gif.width, c.gifWidth);
        EXPECT_EQ(gif.height, c.gifHeight);
    }
}

// No recording was started, yet the failure still comes through the callback on a later frame, not
// from inside stopAndSave.
TEST_F(RecorderTest, SavingWithNothingRecordedFails) {
    saveAndWait();
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(saved.empty());
}

TEST_F(RecorderTest, ANameTakenAlreadyGetsANumberAndAnAbsoluteNameIsKept) {
    recordToTheEnd();
    saveAndWait();
    recordToTheEnd();
    saveAndWait();
    std::filesystem::path own = dir.path() / "own";
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (own / "20260601100000.gif").string());
    EXPECT_EQ(saved[1], (own / "20260601100000-2.gif").string());
    recordToTheEnd();
    // The name has no extension and lies outside the output folder: the save adds ".gif" and
    // creates the missing folder.
    saveAndWait((dir.path() / "elsewhere" / "clip").string());
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2], (dir.path() / "elsewhere" / "clip.gif").string());
    EXPECT_TRUE(std::filesystem::exists(saved[2]));
}

TEST_F(RecorderTest, BusyRecorderRefusesASecondStartAndClearAbandonsTheSave) {
    int first = recorder->startRecording({}, {});
    EXPECT_GT(first, 0);
    EXPECT_EQ(recorder->startRecording({}, {}), 0);
    // One second of frames, well short of the four-second duration, so this also stops a recording
    // early.
    for (int i = 0; i < 60; ++i) frame();
    GifSaveCallbacks cb;
    bool called = false;
    cb.onSaveProgress = [&](int, float) { called = true; };
    cb.onFileSaved = [&](int, const std::string&) { called = true; };
    cb.onFailed = [&](int, const std::string&) { called = true; };
    recorder->stopAndSave(cb);
    EXPECT_TRUE(recorder->saving());
    EXPECT_EQ(recorder->startRecording({}, {}), 0);
    recorder->clear();
    // Further frames give a callback left over from the abandoned save its chance to arrive.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(called);
    EXPECT_FALSE(recorder->saving());
    // Ids keep rising after a clear, so a late answer could not be mistaken for one about the new
    // recording.
    EXPECT_GT(recorder->startRecording({}, {}), first);
}

TEST_F(RecorderTest, PausedGameTimeHoldsTheRecordingHeadless) {
    recorder->startRecording({}, [this](int i) { durationIds.push_back(i); });
    frame();
    for (int i = 0; i < 600; ++i) frame(0.f);   // a window pauses the game: ten seconds pass
    EXPECT_TRUE(durationIds.empty());
    // The first frame plus these 240 make the same 241 as an unpaused recording, so the pause
    // added nothing.
    for (int i = 0; i < 240; ++i) frame();
    EXPECT_EQ(durationIds.size(), 1u);
}

TEST_F(RecorderTest, AFrameSourceReplacesTheScreenAndAnEmptyFrameFailsTheRecording) {
    recorder->keepRecordedFrames(true);
    // A fixed picture tells the source from the screen, where the square would have moved between
    // grabs.
    recorder->setFrameSource([] { return sceneFrame(7); });
    recordToTheEnd();
    ASSERT_EQ(recorder->recordedFrames().size(), 40u);
    for (const Image& f : recorder->recordedFrames()) EXPECT_EQ(f.rgba, sceneFrame(7).rgba);
    saveAndWait();
    EXPECT_EQ(saved.size(), 1u);

    // The empty picture is reported when saving, as a single failure, and the earlier saved file
    // stays the only one.
    recorder->setFrameSource([] { return Image{}; });
    recordToTheEnd();
    saveAndWait();
    EXPECT_EQ(saved.size(), 1u);
    ASSERT_EQ(failures.size(), 1u);
}

// Settings outside 1 to 100 act like the nearest end. Lower settings refine the palette in more
// passes and tolerate less deviation in runs.
TEST(GifRecorderQualityTest, SettingIsClampedAndFinerAtLowValues) {
    GifQuality fine = gifQualityForSetting(15), coarse = gifQualityForSetting(100);
    EXPECT_EQ(gifQualityForSetting(-5).refinePasses, gifQualityForSetting(1).refinePasses);
    EXPECT_EQ(gifQualityForSetting(1000).runTolerance, coarse.runTolerance);
    EXPECT_GT(fine.refinePasses, coarse.refinePasses);
    EXPECT_LT(fine.runTolerance, coarse.runTolerance);
}

} // namespace
} // namespace pw
