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
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 20; ++x) std::fill_n(edge.pixel(x, y), 3, std::uint8_t(0));
    Image soft = blurred(edge, 2);
    int steepest = 0;
    for (int x = 1; x < 40; ++x) steepest = std::max(steepest, std::abs(soft.pixel(x, 1)[0] - soft.pixel(x - 1, 1)[0]));
    EXPECT_LT(steepest, 80) << "the step is spread over several pixels";
    EXPECT_EQ(soft.pixel(0, 1)[0], 0) << "far from the edge nothing changes";
    EXPECT_EQ(soft.pixel(39, 1)[0], 255);
    EXPECT_EQ(soft.pixel(30, 1)[3], 255) << "alpha of an opaque picture stays opaque";
    EXPECT_TRUE(sameWithin(blurred(edge, 0), edge, 0)) << "radius 0 leaves the picture as it is";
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
    EXPECT_TRUE(resizedBilinear(two, 0, 5).empty());
}

} // namespace
} // namespace pw
