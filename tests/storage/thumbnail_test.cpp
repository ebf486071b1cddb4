// SPDX-License-Identifier: MIT
#include "storage/thumbnail.h"

#include <gtest/gtest.h>

#include "platform/image/jpeg_codec.h"
#include "storage/base64.h"

namespace {

RgbPicture Gradient(int w, int h) {
    RgbPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* c = p.at(x, y);
            c[0] = uint8_t(x * 255 / std::max(1, w - 1));
            c[1] = uint8_t(y * 255 / std::max(1, h - 1));
            c[2] = uint8_t((x + y) % 256);
        }
    return p;
}

struct CropCase {
    int sw, sh;
    float factor;
    int xOffset, yOffset;
};

TEST(ThumbnailTest, KeepsTheCentredRegionOfTheTargetsAspect) {
    const CropCase cases[] = {
        {2340, 1080, 360.f / 1080.f, 690, 0},   // landscape phone: 960 x 1080 from x 690
        {320, 360, 1.f, 0, 0},                  // already the thumbnail's size
        {900, 1200, 320.f / 900.f, 0, 93},      // narrower than 8:9: 93.75 truncated
        {720, 1280, 320.f / 720.f, 0, 235},     // the game's reference screen
        {1080, 1920, 320.f / 1080.f, 0, 352},
        {640, 720, 0.5f, 0, 0},                 // exactly 8:9
    };
    for (const CropCase& c : cases) {
        CropPlan p = PlanCrop(c.sw, c.sh, 320, 360);
        EXPECT_FLOAT_EQ(p.factor, c.factor) << c.sw << " x " << c.sh;
        EXPECT_EQ(p.xOffset, c.xOffset) << c.sw << " x " << c.sh;
        EXPECT_EQ(p.yOffset, c.yOffset) << c.sw << " x " << c.sh;
    }
}

TEST(ThumbnailTest, ASourceOfTheTargetSizePassesThroughUnchanged) {
    RgbPicture src = Gradient(320, 360);
    EXPECT_EQ(ResampleAndCrop(src, 320, 360), src);
}

TEST(ThumbnailTest, ALandscapeSourceIsCutAtItsCentreAndScaledByAThird) {
    // Each column of the source carries its x; the kept region starts at 690.
    RgbPicture src(2340, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 2340; ++x) src.at(x, y)[0] = uint8_t(x / 10), src.at(x, y)[1] = uint8_t(y / 5);
    RgbPicture out = ResampleAndCrop(src, 320, 360);
    ASSERT_EQ(out.width, 320);
    ASSERT_EQ(out.height, 360);
    EXPECT_EQ(out.at(0, 0)[0], 69);                  // x 690
    EXPECT_EQ(out.at(319, 0)[0], (690 + 957) / 10);  // x 690 + 319 * 3, within one source column
    EXPECT_EQ(out.at(0, 359)[1], 1077 / 5);          // row 359 samples row 1077
}

// The scene is drawn only where the thumbnail samples it: whatever lies outside that area of
// the drawn picture must not reach the thumbnail, and the area must lie inside the picture.
TEST(ThumbnailTest, PixelsOutsideTheSampledAreaDoNotChangeTheThumbnail) {
    struct Case { int sw, sh; };
    const Case cases[] = {{720, 1280}, {1080, 2340}, {2340, 1080}, {320, 360}, {900, 1200}, {641, 777}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + " x " + std::to_string(c.sh));
        pw::Image drawn(c.sw, c.sh);
        for (std::size_t i = 0; i < drawn.rgba.size(); ++i) drawn.rgba[i] = uint8_t(i * 2654435761u >> 24);
        const RgbPicture before = ResampleAndCrop(RgbFromImage(drawn), 320, 360);
        const pw::PixelRect area = SampledArea(c.sw, c.sh, 320, 360);
        ASSERT_FALSE(area.empty());
        EXPECT_EQ(area.intersect({0, 0, c.sw, c.sh}), area);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                if (!area.intersects({x, y, 1, 1})) {
                    std::uint8_t* px = drawn.pixel(x, y);
                    px[0] = px[1] = px[2] = uint8_t((x + y) % 2 ? 0 : 255);
                }
        EXPECT_EQ(ResampleAndCrop(RgbFromImage(drawn), 320, 360), before);
    }
}

TEST(ThumbnailTest, BilinearWeightsRoundToNearestWithTiesToEven) {
    // Two columns, 0 and 1 (in 1/255 steps); doubling the size samples halfway between them.
    RgbPicture src(2, 1);
    src.at(0, 0)[0] = 0, src.at(1, 0)[0] = 1;     // halfway: 0.5 -> 0 (even)
    src.at(0, 0)[1] = 1, src.at(1, 0)[1] = 2;     // halfway: 1.5 -> 2 (even)
    src.at(0, 0)[2] = 10, src.at(1, 0)[2] = 20;   // 15 exactly
    RgbPicture out = ResampleAndCrop(src, 4, 2);
    // Same aspect: factor 2, so columns 0..3 sample x = 0, 0.5, 1 and 1.5 (clamped to 1).
    EXPECT_EQ(out.at(1, 0)[0], 0);
    EXPECT_EQ(out.at(1, 0)[1], 2);
    EXPECT_EQ(out.at(1, 0)[2], 15);
    EXPECT_EQ(out.at(3, 0)[2], 20);
}

TEST(ThumbnailTest, StoredTextIsAJpegOfTheThumbnailSizeWithoutAlpha) {
    auto text = EncodeThumbnail(Gradient(320, 360));
    ASSERT_TRUE(text) << text.error();
    auto bytes = Base64Decode(*text);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 4u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
    auto back = DecodeThumbnail(*text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width, 320);
    EXPECT_EQ(back->height, 360);
    // Rows come back top first: the bottom row of the picture (green 0) is the last one.
    EXPECT_LT(back->pixel(160, 359)[1], 16);
    EXPECT_GT(back->pixel(160, 0)[1], 240);
}

TEST(ThumbnailTest, DamagedThumbnailsAreRefused) {
    auto good = EncodeThumbnail(Gradient(320, 360));
    ASSERT_TRUE(good);
    auto other = pw::encodeJpeg(ImageFromRgb(Gradient(64, 64)), 75);
    ASSERT_TRUE(other);
    const std::string cases[] = {
        "",                                      // what a delete leaves
        "not base64 at all!",
        Base64Encode(std::vector<uint8_t>{1, 2, 3, 4, 5, 6}),   // Base64, not a JPEG
        good->substr(0, good->size() / 2 / 4 * 4),              // a truncated JPEG
        Base64Encode(*other),                                   // a JPEG of another size
        std::string(3u << 20, 'A'),                             // far too long
    };
    for (const std::string& c : cases) EXPECT_FALSE(DecodeThumbnail(c)) << c.substr(0, 40);
}

} // namespace
