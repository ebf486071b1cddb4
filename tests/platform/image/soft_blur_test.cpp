// SPDX-License-Identifier: MIT
#include "platform/image/soft_blur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/image/image_ops.h"
#include "tests/platform/image/test_images.h"

namespace pw {
namespace {

TEST(SoftBlurTest, BlurSpreadsAnEdgeEvenlyAndKeepsFlatAreas) {
    // A black left half and a white right half, 40 pixels wide.
    Image edge = test::solidImage(40, 3, 255, 255, 255);
    // Three bytes per pixel are filled, which leaves alpha at 255.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) std::fill_n(edge.pixel(x, y), 3, std::uint8_t(0));
    Image soft = blurred(edge, 2);
    int steepest = 0;
    // Unblurred, the step between x = 19 and x = 20 would be the full 255.
    for (int x = 1; x < 40; ++x) steepest = std::max(steepest, std::abs(soft.pixel(x, 1)[0] - soft.pixel(x - 1, 1)[0]));
    EXPECT_LT(steepest, 80) << "the step is spread over several pixels";
    EXPECT_EQ(soft.pixel(0, 1)[0], 0) << "far from the edge nothing changes";
    EXPECT_EQ(soft.pixel(39, 1)[0], 255);
    EXPECT_EQ(soft.pixel(30, 1)[3], 255) << "alpha of an opaque picture stays opaque";
    EXPECT_TRUE(sameWithin(blurred(edge, 0), edge, 0)) << "radius 0 leaves the picture as it is";
}

TEST(SoftBlurTest, ShrinkingByAreaKeepsThinLinesAndLendsNoColourFromTransparentPixels) {
    // A transparent 64 x 64 picture with one opaque red column, made eight times smaller: the
    // column lands in one output column at an eighth of its alpha, in pure red; a bilinear
    // stretch reads only two of every eight columns and loses it.
    Image line(64, 64);
    for (int y = 0; y < 64; ++y) {
        std::uint8_t* p = line.pixel(21, y);
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
    }
    Image small = shrunkByArea(line, 0, 0, 64, 64, 8, 8);
    ASSERT_EQ(small.width, 8);
    ASSERT_EQ(small.height, 8);
    EXPECT_EQ(small.pixel(2, 4)[3], 32) << "a 1-pixel line over 8 keeps an eighth of its ink";
    EXPECT_EQ(small.pixel(2, 4)[0], 255) << "colour straight, not darkened by the transparent black around it";
    EXPECT_EQ(small.pixel(2, 4)[1], 0);
    EXPECT_EQ(small.pixel(1, 4)[3], 0);
    EXPECT_EQ(small.pixel(3, 4)[3], 0);
    Image stretched = resizedBilinear(line, 8, 8);
    int inked = 0;
    for (int x = 0; x < 8; ++x) inked += stretched.pixel(x, 4)[3] > 0;
    EXPECT_EQ(inked, 0) << "the fault the area average mends";
    // A region of a larger picture, and a flat picture stays flat.
    Image flat = test::solidImage(30, 20, 10, 200, 90);
    Image part = shrunkByArea(flat, 5, 4, 20, 12, 7, 5);
    EXPECT_TRUE(sameWithin(part, test::solidImage(7, 5, 10, 200, 90), 0));
    EXPECT_TRUE(isFullyTransparent(shrunkByArea(flat, 20, 0, 20, 20, 4, 4))) << "a region outside the picture gives nothing";
}

TEST(SoftBlurTest, BilinearStretchKeepsCornersAndBlendsBetweenPixels) {
    Image two = test::solidImage(2, 1, 0, 0, 0);
    std::fill_n(two.pixel(1, 0), 3, std::uint8_t(200));
    Image wide = resizedBilinear(two, 8, 2);
    ASSERT_EQ(wide.width, 8);
    ASSERT_EQ(wide.height, 2);
    EXPECT_EQ(wide.pixel(0, 0)[0], 0);
    EXPECT_EQ(wide.pixel(7, 1)[0], 200);
    for (int x = 1; x < 8; ++x) EXPECT_GE(wide.pixel(x, 0)[0], wide.pixel(x - 1, 0)[0]) << "a smooth ramp, no steps back";
    EXPECT_GT(wide.pixel(4, 0)[0], 0);
    EXPECT_LT(wide.pixel(3, 0)[0], 200);
    // A target width of zero gives an empty picture.
    EXPECT_TRUE(resizedBilinear(two, 0, 5).empty());
}

} // namespace
} // namespace pw
