// SPDX-License-Identifier: MIT
#include "platform/image/gif_encoder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "tests/platform/image/gif_decode.h"
#include "tests/platform/image/test_images.h"

namespace pw {
namespace {
using test::DecodedGif;
using test::decodeWithGiflib;

// Flat cartoon colours on a background, with one square moving: a scene recording in miniature.
std::vector<Image> movingSquareFrames(int count) {
    std::vector<Image> frames;
    for (int i = 0; i < count; ++i) {
        Image f = test::solidImage(48, 32, 250, 230, 200);
        for (int y = 4; y < 14; ++y)
            for (int x = 0; x < 10; ++x) {
                // The square moves 6 pixels a frame and is 10 wide. In the sixth frame it ends at
                // column 43; a seventh would reach 49 and leave the 48 wide picture, so count must
                // not exceed 6.
                std::uint8_t* p = f.pixel(4 + i * 6 + x, y);
                p[0] = 220, p[1] = 40, p[2] = 90;
            }
        // A one pixel high line that stays put, a thin detail beside the large flat areas.
        for (int x = 0; x < 48; ++x) f.pixel(x, 30)[1] = 120;
        frames.push_back(std::move(f));
    }
    return frames;
}

// The largest difference in a single red, green or blue value, so one bad pixel is enough to show.
// Alpha is skipped and both images must have the same size.
int maxRgbDiff(const Image& a, const Image& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

TEST(GifEncoderTest, OutputDecodesWithGiflibFrameForFrame) {
    auto frames = movingSquareFrames(4);
    auto bytes = encodeGif(frames, 10, true);
    ASSERT_TRUE(bytes) << bytes.error();
    ASSERT_GE(bytes->size(), 6u);
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "GIF89a");

    DecodedGif gif = decodeWithGiflib(*bytes);
    EXPECT_EQ(gif.width, 48);
    EXPECT_EQ(gif.height, 32);
    ASSERT_EQ(gif.frameCount, 4);
    EXPECT_TRUE(gif.hasLoopExtension);
    // Passing true asks for endless looping, which the extension writes as 0.
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_EQ(gif.delays, (std::vector<int>{10, 10, 10, 10}));
    // Few flat colours fit the palette, so what a viewer shows matches every frame closely.
    for (int i = 0; i < 4; ++i) EXPECT_LE(maxRgbDiff(gif.composited[std::size_t(i)], frames[std::size_t(i)]), 6) << i;
}

TEST(GifEncoderTest, LoopSettingControlsTheNetscapeExtension) {
    auto frames = movingSquareFrames(2);
    // A count of 300 does not fit in one byte, so it checks both bytes of the stored number.
    // Without a count no extension is written and the decoder leaves -1.
    struct Case {
        std::optional<int> loopCount;
        bool present;
        int count;
    } cases[] = {{0, true, 0}, {1, true, 1}, {300, true, 300}, {std::nullopt, false, -1}};
    for (const Case& c : cases) {
        GifOptions options;
        options.loopCount = c.loopCount;
        options.delayCentiseconds = 7;
        auto bytes = encodeGif(frames, options);
        ASSERT_TRUE(bytes);
        DecodedGif gif = decodeWithGiflib(*bytes);
        EXPECT_EQ(gif.hasLoopExtension, c.present);
        EXPECT_EQ(gif.loopCount, c.count);
        EXPECT_EQ(gif.delays, (std::vector<int>{7, 7}));
    }
    // The short form with false must leave the extension out altogether, not write a count.
    auto once = encodeGif(frames, 10, false);
    ASSERT_TRUE(once);
    EXPECT_FALSE(decodeWithGiflib(*once).hasLoopExtension);
}

// Averages over the three colour channels. Squaring makes a few badly wrong pixels weigh more than
// many slightly wrong ones.
double meanSquaredError(const Image& a, const Image& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) total += std::pow(int(a.rgba[i]) - int(b.rgba[i]), 2);
    return total / double(a.width * a.height * 3);
}

TEST(GifEncoderTest, RichPicturesStayRecognisableAndStillFramesMendThem) {
    // Far more colours than a palette holds: the first frame is close, and the still frames after
    // it spend their free palette entries on what it left off-colour, a band of rows at a time.
    std::vector<Image> frames(9, test::gradientImage(96, 64));
    // All nine frames are the same picture, so any change between decoded frames is the encoder's
    // own correction.
    auto bytes = encodeGif(frames, 10, true);
    ASSERT_TRUE(bytes);
    DecodedGif gif = decodeWithGiflib(*bytes);
    ASSERT_EQ(gif.frameCount, 9);
    long total = 0;
    for (std::size_t i = 0; i < frames[0].rgba.size(); ++i)
        if (i % 4 != 3) total += std::abs(int(gif.composited[0].rgba[i]) - int(frames[0].rgba[i]));
    // The first frame alone may be off by less than 4 levels of 255 on average.
    EXPECT_LT(double(total) / double(96 * 64 * 3), 4.0);
    double first = meanSquaredError(gif.composited[0], frames[0]);
    double mended = meanSquaredError(gif.composited[8], frames[0]);
    // After eight still frames the squared error must have fallen below a quarter of where it
    // began.
    EXPECT_LT(mended, first / 4) << first << " -> " << mended;
    EXPECT_LE(maxRgbDiff(gif.composited[8], frames[0]), 12);
    // Each step is checked as well as the end result: no frame may look worse than the one before
    // it.
    for (int i = 1; i < 9; ++i)
        EXPECT_LE(meanSquaredError(gif.composited[std::size_t(i)], frames[0]),
                  meanSquaredError(gif.composited[std::size_t(i - 1)], frames[0])) << "frame " << i;
}

// A gradient with grain over part of it and a ball crossing it: more colours than a palette holds,
// some of them new in every frame, and still parts that earlier frames showed off-colour.
std::vector<Image> grainyFrames(int count, int w, int h, int grainRows) {
    std::vector<Image> frames;
    for (int f = 0; f < count; ++f) {
        Image img = test::gradientImage(w, h);
        std::uint32_t state = 12345u + std::uint32_t(f) * 7919u;
        for (int y = 0; y < grainRows; ++y)
            for (int x = 0; x < w; ++x) {
                state ^= state << 13, state ^= state >> 17, state ^= state << 5;
                std::uint8_t* p = img.pixel(x, y);
                for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::clamp(int(p[c]) + int(state >> (8 * c) & 15) - 8, 0, 255));
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (std::hypot(x - (10 + f * 9), y - h / 2) < 8) {
                    std::uint8_t* p = img.pixel(x, y);
                    p[0] = 230, p[1] = std::uint8_t(60 + 4 * x), p[2] = 40;
                }
        frames.push_back(std::move(img));
    }
    return frames;
}

double clipMeanSquaredError(const DecodedGif& gif, const std::vector<Image>& frames) {
    double total = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) total += meanSquaredError(gif.composited[f], frames[f]);
    return total / double(frames.size());
}

TEST(GifEncoderTest, TheQualitySettingTradesSizeForFidelityAcrossItsRange) {
    const std::vector<Image> frames = grainyFrames(8, 96, 64, 0);
    std::vector<std::pair<int, std::pair<std::size_t, double>>> results;   // setting -> bytes, error
    for (int setting : {1, 20, 50, 100}) {
        GifOptions o;
        o.quality = gifQualityForSetting(setting);
        auto bytes = encodeGif(frames, o);
        ASSERT_TRUE(bytes);
        DecodedGif gif = decodeWithGiflib(*bytes);
        ASSERT_EQ(gif.frameCount, 8);
        results.push_back({setting, {bytes->size(), clipMeanSquaredError(gif, frames)}});
    }
    // Up to 20 is full effort (finer settings only keep runs and mends closer, a small difference
    // on this clip); above it every step gives a smaller file that shows the clip less truly.
    for (std::size_t i = 1; i < results.size(); ++i) {
        const auto& [finer, a] = results[i - 1];
        const auto& [coarser, b] = results[i];
        EXPECT_GE(a.first, b.first) << "setting " << finer << " is smaller than " << coarser;
        EXPECT_LE(a.second, b.second * 1.02) << "setting " << finer << " is less true than " << coarser;
    }
    EXPECT_GT(results[1].second.first, results[3].second.first * 11 / 10);
    EXPECT_GT(results[3].second.second, results[1].second.second * 2);
}

TEST(GifEncoderTest, FramesWithManyNewColoursEverywhereStayClose) {
    // Grain over the whole picture: every pixel changes in every frame and there are far more
    // colours than an exact count keeps, so the palette comes from buckets of them; the frames
    // must still use the whole palette and show the picture closely.
    const std::vector<Image> frames = grainyFrames(4, 160, 120, 120);
    auto bytes = encodeGif(frames, GifOptions{});
    ASSERT_TRUE(bytes);
    DecodedGif gif = decodeWithGiflib(*bytes);
    ASSERT_EQ(gif.frameCount, 4);
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_LT(meanSquaredError(gif.composited[f], frames[f]), 40.0) << "frame " << f;
}

TEST(GifEncoderTest, StillFramesCostLittle) {
    // A picture the palette holds exactly: nothing to mend, so a still frame is one transparent pixel.
    std::vector<Image> one{movingSquareFrames(1).front()};
    std::vector<Image> many(10, one.front());
    auto a = encodeGif(one, 10, true), b = encodeGif(many, 10, true);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(decodeWithGiflib(*b).frameCount, 10);
    // The nine repeated frames may add fewer than 40 bytes each, 360 in all, while the line above
    // makes sure that they are still present as frames.
    EXPECT_LT(b->size(), a->size() + 9 * 40);
}

TEST(GifEncoderTest, ReportsProgressUpToOne) {
    std::vector<float> seen;
    GifOptions options;
    options.onProgress = [&](float p) { seen.push_back(p); };
    ASSERT_TRUE(encodeGif(movingSquareFrames(4), options));
    // One call per finished frame. Quarters are exact in floating point, so the values can be
    // compared for equality.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(GifEncoderTest, RefusesFramesItCannotEncode) {
    // The sizes differ only by one row, so comparing widths alone would let this pair through.
    std::vector<Image> mixed{test::solidImage(4, 4, 0, 0, 0), test::solidImage(4, 5, 0, 0, 0)};
    EXPECT_FALSE(encodeGif({}, 10, true));
    EXPECT_FALSE(encodeGif(mixed, 10, true));
    EXPECT_FALSE(encodeGif({Image{}}, 10, true));
}

TEST(GifEncoderTest, TheFileDoesNotDependOnTheNumberOfWorkers) {
    std::vector<Image> frames = movingSquareFrames(6);
    for (int i = 0; i < 4; ++i) frames.push_back(test::gradientImage(48, 32));
    GifOptions options;
    options.loopCount = 1;
    auto one = encodeGif(frames, options);
    ASSERT_TRUE(one);
    // Equal files prove nothing if they hold nothing: the reference is the frames given.
    DecodedGif gif = decodeWithGiflib(*one);
    ASSERT_EQ(gif.frameCount, int(frames.size()));
    for (int i = 0; i < 6; ++i) EXPECT_LE(maxRgbDiff(gif.composited[std::size_t(i)], frames[std::size_t(i)]), 6) << i;
    for (int threads : {2, 3, 8}) {
        options.threads = threads;
        auto many = encodeGif(frames, options);
        ASSERT_TRUE(many);
        EXPECT_EQ(*many, *one) << threads << " workers";
    }
}

TEST(GifEncoderTest, ConcurrentEncodingsAreIdenticalToASingleOne) {
    auto frames = movingSquareFrames(5);
    frames.push_back(test::patternImage(48, 32, 3));
    auto reference = encodeGif(frames, 10, true);
    ASSERT_TRUE(reference);
    DecodedGif gif = decodeWithGiflib(*reference);
    ASSERT_EQ(gif.frameCount, int(frames.size()));
    for (int i = 0; i < 5; ++i) EXPECT_LE(maxRgbDiff(gif.composited[std::size_t(i)], frames[std::size_t(i)]), 6) << i;
    std::vector<std::vector<std::uint8_t>> results(6);
    {
        std::vector<std::jthread> threads;
        for (auto& slot : results)
            threads.emplace_back([&] {
                if (auto r = encodeGif(frames, 10, true)) slot = std::move(*r);
            });
    }
    for (const auto& r : results) EXPECT_EQ(r, *reference);
}

} // namespace
} // namespace pw
