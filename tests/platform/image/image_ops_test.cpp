// SPDX-License-Identifier: MIT
#include "platform/image/image_ops.h"

#include <gtest/gtest.h>

#include "tests/platform/image/test_images.h"

namespace pw {
namespace {

// Exercises pixel operations on four-byte RGBA images: conversion between straight and
// premultiplied alpha, cropping, copying, and the two comparisons for transparency and likeness.
// Most tests run a table of rows, each holding an input and its expected result. Small images come
// from the shared test helpers, and whole pixels are compared as four-byte vectors. Crop and blit
// results are checked pixel by pixel against source coordinates worked out in the test.
Image onePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    return test::solidImage(1, 1, r, g, b, a);
}

// Copies the four channel bytes out, so the value survives later changes to the image and gtest
// can compare and print a whole pixel.
std::vector<std::uint8_t> px(const Image& img, int x = 0, int y = 0) {
    return {img.pixel(x, y), img.pixel(x, y) + 4};
}

TEST(ImageOpsTest, PremultiplyAndUnpremultiplyPixels) {
    struct Case {
        std::vector<std::uint8_t> straight, premultiplied;
    } cases[] = {
        {{255, 128, 0, 255}, {255, 128, 0, 255}},
        {{255, 0, 0, 128}, {128, 0, 0, 128}},
        {{200, 100, 50, 51}, {40, 20, 10, 51}},
        {{10, 20, 30, 0}, {0, 0, 0, 0}},
    };
    // Each row goes there and back on the same image. At alpha 51, 200 becomes 200 * 51 / 255 =
    // 40, and 40 * 255 / 51 brings back 200.
    for (const Case& c : cases) {
        Image img = onePixel(c.straight[0], c.straight[1], c.straight[2], c.straight[3]);
        premultiply(img);
        EXPECT_EQ(px(img), c.premultiplied);
        unpremultiply(img);
        // One step of a premultiplied value stands for 255 / alpha steps of straight colour, so
        // the allowance grows as alpha falls: 1 at alpha 128, 5 at alpha 51. At alpha 0 the colour
        // is lost for good and the division is impossible, hence the other branch.
        if (c.straight[3] != 0)
            for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(px(img)[ch], c.straight[ch], 255 / c.straight[3]);
        else
            EXPECT_EQ(px(img), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    }
}

TEST(ImageOpsTest, UnpremultiplyNeverOverflowsOnInvalidInput) {
    Image img = onePixel(200, 90, 10, 100);   // colour above alpha cannot come from cairo, but must not wrap
    unpremultiply(img);
    // 200 * 255 / 100 is 510, which must stop at 255; cut to a byte it would be 254. The others
    // round up: 229.5 to 230 and 25.5 to 26.
    EXPECT_EQ(px(img), (std::vector<std::uint8_t>{255, 230, 26, 100}));
}

TEST(ImageOpsTest, CropCutsAwayWhatLiesOutside) {
    Image src = test::patternImage(10, 8);
    struct Case {
        PixelRect rect;
        int w, h, srcX, srcY;   // expected size and where its top-left came from
    } cases[] = {
        {{2, 3, 4, 2}, 4, 2, 2, 3},
        {{-3, -2, 5, 4}, 2, 2, 0, 0},
        {{8, 6, 10, 10}, 2, 2, 8, 6},
        {{0, 0, 10, 8}, 10, 8, 0, 0},
        {{10, 0, 3, 3}, 0, 0, 0, 0},
        {{-5, 0, 5, 3}, 0, 0, 0, 0},
    };
    // A negative origin shortens the result instead of shifting it: {-3, -2, 5, 4} spans columns
    // -3 to 1 and rows -2 to 1, which leaves 2 x 2 pixels starting at source (0, 0).
    for (const Case& c : cases) {
        Image out = crop(src, c.rect);
        EXPECT_EQ(out.width, c.w);
        EXPECT_EQ(out.height, c.h);
        // The last two rows only touch the source's edge, so the result is 0 x 0 and has no pixels
        // to compare.
        if (out.empty()) continue;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) ASSERT_EQ(px(out, x, y), px(src, c.srcX + x, c.srcY + y));
    }
}

TEST(ImageOpsTest, BlitCopiesWithoutBlendingAndClipsBothSides) {
    Image src = test::patternImage(4, 3);
    struct Case {
        PixelRect from;
        int dstX, dstY;
    } cases[] = {
        {{0, 0, 4, 3}, 1, 1}, {{0, 0, 4, 3}, -2, -1}, {{0, 0, 4, 3}, 5, 4},  {{1, 1, 2, 2}, 0, 0},
        {{-1, -1, 3, 3}, 2, 2}, {{2, 0, 9, 9}, 0, 0},  {{0, 0, 4, 3}, 9, 9},
    };
    for (const Case& c : cases) {
        // An almost transparent fill makes blending visible in the result, and a pixel outside the
        // copied area must still hold exactly these bytes.
        Image dst = test::solidImage(6, 5, 1, 2, 3, 4);
        Image before = dst;
        blit(src, c.from, dst, c.dstX, c.dstY);
        for (int y = 0; y < dst.height; ++y)
            for (int x = 0; x < dst.width; ++x) {
                // Runs the copy backwards, from a destination pixel to its source pixel. With the
                // full source placed at (-2, -1), destination (0, 0) comes from source (2, 1).
                int sx = c.from.x + (x - c.dstX), sy = c.from.y + (y - c.dstY);
                // A pixel is copied only if it lies in both the rectangle and the source. For {-1,
                // -1, 3, 3} placed at (2, 2), destination (2, 2) maps to (-1, -1) and stays, while
                // (3, 3) receives source (0, 0).
                bool inside = sx >= std::max(c.from.x, 0) && sy >= std::max(c.from.y, 0) &&
                              sx < std::min(c.from.x + c.from.w, src.width) &&
                              sy < std::min(c.from.y + c.from.h, src.height);
                ASSERT_EQ(px(dst, x, y), inside ? px(src, sx, sy) : px(before, x, y))
                    << "case from " << c.from.x << "," << c.from.y << " at " << x << "," << y;
            }
    }
}

TEST(ImageOpsTest, FullyTransparentMeansEveryAlphaIsZero) {
    // An image without pixels has no alpha above zero, so it counts as transparent.
    EXPECT_TRUE(isFullyTransparent(Image{}));
    Image clear = test::solidImage(5, 5, 255, 255, 255, 0);
    EXPECT_TRUE(isFullyTransparent(clear));
    // The last pixel gets the smallest nonzero alpha, so a scan that ends early or applies a
    // threshold fails.
    clear.pixel(4, 4)[3] = 1;
    EXPECT_FALSE(isFullyTransparent(clear));
}

TEST(ImageOpsTest, SameWithinComparesWhatWouldBeSeen) {
    struct Case {
        const char* what;
        Image a, b;
        int tolerance;
        bool same;
    } cases[] = {
        {"identical", onePixel(10, 20, 30, 255), onePixel(10, 20, 30, 255), 0, true},
        {"colour off by the tolerance", onePixel(10, 20, 30, 255), onePixel(13, 20, 30, 255), 3, true},
        {"colour off by more", onePixel(10, 20, 30, 255), onePixel(14, 20, 30, 255), 3, false},
        {"alpha off by more", onePixel(10, 20, 30, 200), onePixel(10, 20, 30, 190), 3, false},
        {"invisible colour differs", onePixel(255, 0, 0, 0), onePixel(0, 255, 0, 0), 0, true},
        {"nearly invisible colour differs", onePixel(255, 0, 0, 2), onePixel(0, 0, 0, 2), 2, true},
        {"size differs", test::solidImage(2, 1, 0, 0, 0), test::solidImage(1, 2, 0, 0, 0), 255, false},
    };
    // The tolerance is inclusive, and colour counts only as far as alpha shows it: at alpha 2, red
    // 255 against 0 differs by about 2 once premultiplied, which passes with tolerance 2.
    // Different dimensions fail even at tolerance 255.
    for (const Case& c : cases) {
        EXPECT_EQ(sameWithin(c.a, c.b, c.tolerance), c.same) << c.what;
        EXPECT_EQ(sameWithin(c.b, c.a, c.tolerance), c.same) << c.what << " (swapped)";
    }
}

} // namespace
} // namespace pw
