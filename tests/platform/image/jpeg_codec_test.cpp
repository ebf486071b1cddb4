// SPDX-License-Identifier: MIT
#include "platform/image/jpeg_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/image/test_images.h"

namespace pw {
namespace {

// Checks JPEG encoding and decoding, mainly by round trip. As JPEG is lossy, the gradient picture
// is judged by its largest and mean colour error instead of by equality. Further tests cover
// ignored alpha, out-of-range quality, damaged input and a size check made from the header.
// Results are tested for success before their image or bytes are used.
struct Diff {
    int max = 0;
    double mean = 0;
};

// Both buffers must have the same length, because a's indexes are used on b, and a must hold at
// least one pixel for the mean to be defined. Alpha is left out of both figures.
Diff rgbDiff(const Image& a, const Image& b) {
    Diff d;
    long total = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        int e = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        d.max = std::max(d.max, e);
        total += e;
    }
    // Three of every four bytes were counted: 320 x 360 pixels give 460800 bytes, so the sum is
    // divided by 345600.
    d.mean = double(total) / double(a.rgba.size() / 4 * 3);
    return d;
}

TEST(JpegCodecTest, RoundTripStaysCloseAndDecodesOpaque) {
    Image src = test::gradientImage(320, 360);   // a slot thumbnail's size
    // Each row holds a quality, the largest error allowed in one channel and the mean error
    // allowed; the lower quality gets the wider limits.
    for (auto [quality, maxErr, meanErr] : {std::tuple{95, 12, 1.5}, {75, 24, 3.0}}) {
        auto bytes = encodeJpeg(src, quality);
        ASSERT_TRUE(bytes) << bytes.error();
        auto back = decodeJpeg(*bytes);
        ASSERT_TRUE(back) << back.error();
        // The size has to be settled before rgbDiff, which would otherwise index past the end of a
        // smaller result.
        ASSERT_EQ(back->width, 320);
        ASSERT_EQ(back->height, 360);
        Diff d = rgbDiff(src, *back);
        EXPECT_LE(d.max, maxErr) << "quality " << quality;
        EXPECT_LE(d.mean, meanErr) << "quality " << quality;
        for (std::size_t i = 3; i < back->rgba.size(); i += 4) ASSERT_EQ(back->rgba[i], 255);
    }
}

TEST(JpegCodecTest, EncodingIgnoresAlphaAndClampsQuality) {
    // With alpha 0, an encoder that multiplied colour by alpha or blended onto black would lose
    // the red.
    Image clearRed = test::solidImage(16, 16, 250, 10, 10, 0);
    // -5, 0 and 500 lie outside the usual 1 to 100 and must still give a decodable file.
    for (int quality : {-5, 0, 1, 100, 500}) {
        auto bytes = encodeJpeg(clearRed, quality);
        ASSERT_TRUE(bytes) << "quality " << quality;
        auto back = decodeJpeg(*bytes);
        ASSERT_TRUE(back);
        const std::uint8_t* p = back->pixel(8, 8);
        EXPECT_GT(p[0], 200) << "quality " << quality;   // colour kept although alpha was 0
        EXPECT_EQ(p[3], 255);
    }
}

TEST(JpegCodecTest, DamagedDataIsRejectedWithoutCrashing) {
    auto bytes = encodeJpeg(test::gradientImage(64, 64), 90);
    ASSERT_TRUE(bytes);
    const std::vector<std::uint8_t> good = *bytes;
    // The cuts come from one valid file, so decoding breaks off at different stages. The last row
    // lacks just the two-byte end marker, and even that must count as a failure.
    std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"not a JPEG", {0x89, 'P', 'N', 'G', 0, 0, 0, 0}},
        {"only the start marker", {0xFF, 0xD8}},
        {"cut in the header", {good.begin(), good.begin() + 40}},
        {"cut in the scan", {good.begin(), good.begin() + std::ptrdiff_t(good.size() * 2 / 3)}},
        {"no end marker", {good.begin(), good.end() - 2}},
    };
    auto garbled = good;
    // Starts at 2 to keep the start marker, so the decoder gets past the signature and meets the
    // bad bytes in the segments behind it.
    for (std::size_t i = 2; i < 200 && i < garbled.size(); ++i) garbled[i] = std::uint8_t(i * 37);
    cases.emplace_back("garbled header", garbled);
    for (const auto& [what, data] : cases) {
        auto image = decodeJpeg(data);
        EXPECT_FALSE(image) << what;
    }
}

TEST(JpegCodecTest, APictureOfAnotherSizeIsRefusedFromItsHeader) {
    auto bytes = encodeJpeg(test::gradientImage(32, 36), 75);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(decodeJpegOfSize(*bytes, 32, 36));
    // Swapped sides give the same number of pixels, so width and height must each be compared.
    EXPECT_FALSE(decodeJpegOfSize(*bytes, 36, 32));
    // The same picture with a frame header claiming 8000 x 8000: refused by its size, not by
    // decoding (and allocating) that many pixels first.
    std::vector<std::uint8_t> huge = *bytes;
    bool patched = false;
    // Searches for a baseline (0xC0) or progressive (0xC2) frame header. The bound on i + 8 keeps
    // the size bytes written below inside the buffer.
    for (std::size_t i = 2; i + 8 < huge.size() && !patched; ++i)
        if (huge[i] == 0xFF && (huge[i + 1] == 0xC0 || huge[i + 1] == 0xC2)) {
            // The marker takes two bytes, the segment length two and the precision one, so the
            // size starts at offset 5. It is big-endian: 8000 is 0x1F40, stored as 0x1F, 0x40.
            huge[i + 5] = 8000 >> 8, huge[i + 6] = 8000 & 0xFF;   // height
            huge[i + 7] = 8000 >> 8, huge[i + 8] = 8000 & 0xFF;   // width
            patched = true;
        }
    ASSERT_TRUE(patched);
    auto refused = decodeJpegOfSize(huge, 32, 36);
    ASSERT_FALSE(refused);
    // The wording shows that the size check refused the file and not some later decoding error.
    EXPECT_NE(refused.error().find("8000x8000 where 32x36 belongs"), std::string::npos) << refused.error();
}

TEST(JpegCodecTest, EncodeRefusesEmptyImage) { EXPECT_FALSE(encodeJpeg(Image{}, 80)); }

} // namespace
} // namespace pw
