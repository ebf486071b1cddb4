// SPDX-License-Identifier: MIT
#include "platform/image/png_codec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/platform/image/test_images.h"

namespace pw {
namespace {

// A screen-like picture: opaque, flat areas, edges and a gradient; what the picture capture writes.
Image opaqueScreen(int w, int h) {
    Image img = test::gradientImage(w, h);
    // Paints a flat block over part of the gradient, which gives sharp edges on four sides. At 360
    // x 640 it covers columns 72 to 179 and rows 160 to 319.
    for (int y = h / 4; y < h / 2; ++y)
        for (int x = w / 5; x < w / 2; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            // Only colour is written; alpha stays as the gradient picture set it.
            p[0] = 240, p[1] = 120, p[2] = 170;
        }
    return img;
}

TEST(PngCodecTest, RoundTripKeepsEveryByteIncludingStraightAlpha) {
    // Odd sizes reach the writer's tails; both writers, decoded by libpng.
    for (PngCompression compression : {PngCompression::Small, PngCompression::Fast})
        for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {64, 33}, {131, 9}}) {
            // The second picture is at least 2 pixels each way, so the 1 x 1 row tests it at 2 x
            // 2. There the flat block covers one pixel; at 1 x 1 it would be empty.
            for (const Image& src : {test::patternImage(w, h), opaqueScreen(std::max(w, 2), std::max(h, 2))}) {
                auto bytes = encodePng(src, compression);
                ASSERT_TRUE(bytes) << bytes.error();
                auto back = decodePng(*bytes);
                ASSERT_TRUE(back) << back.error();
                EXPECT_EQ(back->width, src.width);
                EXPECT_EQ(back->height, src.height);
                // PNG is lossless, so the whole buffer must match exactly, including the colour of
                // pixels with low or zero alpha.
                EXPECT_EQ(back->rgba, src.rgba) << src.width << "x" << src.height << " fast " << (compression == PngCompression::Fast);
            }
        }
}

TEST(PngCodecTest, FastWriterStoresAnOpaquePictureAsRgbNoLargerThanLibpng) {
    Image screen = opaqueScreen(360, 640);
    // Both writers get the same picture, which makes their file sizes comparable.
    auto fast = encodePng(screen, PngCompression::Fast), small = encodePng(screen, PngCompression::Small);
    ASSERT_TRUE(fast && small);
    // The signature takes 8 bytes, the chunk length and type 4 each, width and height 4 each and
    // the bit depth 1, which puts the colour type at offset 25.
    EXPECT_EQ((*fast)[25], 2);   // IHDR colour type: RGB
    EXPECT_LE(fast->size(), small->size());
    Image translucent = screen;
    // A single translucent pixel must be enough to make the writer keep the alpha channel, so it
    // cannot judge by a sample of pixels.
    translucent.pixel(5, 5)[3] = 128;
    auto withAlpha = encodePng(translucent, PngCompression::Fast);
    ASSERT_TRUE(withAlpha);
    EXPECT_EQ((*withAlpha)[25], 6);   // RGBA
    EXPECT_EQ(decodePng(*withAlpha)->rgba, translucent.rgba);
}

TEST(PngCodecTest, FileHelpersRoundTripAndNameThePath) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("pw_png_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Image src = test::patternImage(20, 10);
    ASSERT_TRUE(savePngFile(src, dir / "a.png"));
    auto back = loadPngFile(dir / "a.png");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->rgba, src.rgba);
    // Once a save has succeeded, no partial file may remain beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.png.part"));

    auto missing = loadPngFile(dir / "missing.png");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("missing.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(PngCodecTest, DamagedDataIsRejectedWithoutCrashing) {
    auto bytes = encodePng(test::patternImage(40, 40));
    ASSERT_TRUE(bytes);
    const std::vector<std::uint8_t> good = *bytes;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}});
    // 8 bytes keep just the signature, 20 end inside the header chunk, and 33 end right after it.
    // Leaving off 13 removes the 12-byte end chunk and one CRC byte of the chunk before it.
    for (std::size_t keep : {std::size_t(8), std::size_t(20), std::size_t(33), good.size() / 2, good.size() - 13})
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(keep))});
    auto flipped = good;
    flipped[good.size() / 2] ^= 0x5A;   // inside the image data: CRC and zlib checks must catch it
    cases.push_back({"corrupted pixels", flipped});
    auto badHeader = good;
    badHeader[16] = 0x7F;   // width's high byte: absurd size, and the header CRC no longer matches
    cases.push_back({"corrupted header", badHeader});

    for (const Case& c : cases) {
        auto image = decodePng(c.data);
        EXPECT_FALSE(image) << c.what << " (" << c.data.size() << " bytes)";
        // A successful result holds no error text, so it is read only after a failure.
        if (!image) {
            EXPECT_FALSE(image.error().empty());
        }
    }
}

TEST(PngCodecTest, EncodeRefusesInconsistentImages) {
    // A default image has no pixels to write.
    Image none;
    EXPECT_FALSE(encodePng(none));
    Image shortBuffer(4, 4);
    // The image still claims 4 x 4 pixels, which need 64 bytes, but holds 10. The encoder must
    // compare the two before reading rows, or it would run past the buffer.
    shortBuffer.rgba.resize(10);
    EXPECT_FALSE(encodePng(shortBuffer));
}

} // namespace
} // namespace pw
