// SPDX-License-Identifier: MIT
#include "platform/image/png_reader.h"

#include <gtest/gtest.h>

#include <libdeflate.h>

#include <cstring>
#include <filesystem>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "platform/image/png_writer.h"
#include "tests/platform/image/test_images.h"
#include "tests/support/game_fixture.h"

namespace pw {
namespace {

// Holds the quick PNG reader to libpng's result, on files from the project's own writer, on
// altered or damaged copies of them and on the game's baked pictures. The quick reader returns an
// empty optional for a file it does not take, and decodePng must then give what libpng gives. The
// helpers at the top take a PNG apart and rebuild it chunk by chunk, each chunk being a length, a
// type, its data and a CRC. Numbers in these chunks are big-endian.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Shifts by 24, 16, 8 and 0 and keeps the low byte each time, so 0x01020304 is appended as 1, 2,
// 3, 4.
void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The type must point to at least four characters. The data must not lie inside out, because
// appending can move that buffer.
void appendChunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
    putBe32(out, std::uint32_t(data.size()));
    // The CRC covers type and data but not the length, so its start is noted after the length has
    // been written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The pointer is taken after both inserts, as they may have moved the buffer. The 4 adds the
    // type to the checksummed bytes.
    putBe32(out, libdeflate_crc32(0, out.data() + start, data.size() + 4));
}

// The same file with its one image-data chunk cut into pieces of `piece` bytes, as other writers do.
std::vector<std::uint8_t> splitImageData(const std::vector<std::uint8_t>& png, std::size_t piece) {
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 8);
    // A chunk takes 12 bytes besides its data: length, type and CRC. The stored lengths are
    // followed as they stand, so the input must be a well-formed file.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t n = be32(png.data() + at);
        const std::uint8_t* data = png.data() + at + 8;
        // Each piece becomes a full chunk with its own length and CRC; 250 bytes cut by 97 give
        // 97, 97 and 56. The piece size must be above zero, or the loop would not advance. Other
        // chunks are copied unchanged.
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0)
            for (std::size_t k = 0; k < n; k += piece) appendChunk(out, "IDAT", {data + k, std::min<std::size_t>(piece, n - k)});
        else
            out.insert(out.end(), png.begin() + std::ptrdiff_t(at), png.begin() + std::ptrdiff_t(at + 12 + n));
        at += 12 + n;
    }
    return out;
}

// The file with one more chunk right after the header.
std::vector<std::uint8_t> withChunkAfterHeader(const std::vector<std::uint8_t>& png, const char* type,
                                               std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> out(png.begin(), png.begin() + 33);   // signature and IHDR
    appendChunk(out, type, data);
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

TEST(PngReaderTest, GivesLibpngsPixelsForEveryLayoutOurWriterMakes) {
    struct Case {
        const char* what;
        Image picture;
    };
    Image opaque = test::patternImage(97, 41, 3);
    // Setting each alpha byte to 255 turns the noise into an opaque picture, which the writer can
    // store without alpha.
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 255;
    std::vector<Case> cases = {{"translucent noise", test::patternImage(131, 37)},
                               {"opaque noise (RGB)", opaque},
                               {"gradient (RGB)", test::gradientImage(200, 90)},
                               {"one pixel", test::patternImage(1, 1)},
                               {"one column", test::patternImage(1, 64, 7)}};
    for (const Case& c : cases) {
        auto png = writePngQuick(c.picture, {.level = 6, .threads = 2});
        ASSERT_TRUE(png) << c.what;
        // Each file is read as written and again with its image data in 97-byte pieces. The
        // compressed stream runs on across those chunks, so the reader has to join them before
        // inflating.
        for (const auto& bytes : {*png, splitImageData(*png, 97)}) {
            std::optional<Image> quick = readPngQuick(bytes);
            ASSERT_TRUE(quick) << c.what << ": the quick reader must take our own files";
            auto reference = decodePngWithLibpng(bytes);
            ASSERT_TRUE(reference) << reference.error();
            EXPECT_EQ(quick->width, reference->width);
            EXPECT_EQ(quick->height, reference->height);
            EXPECT_EQ(quick->rgba, reference->rgba) << c.what;
            // Agreement with libpng shows that the file was read correctly; agreement with the
            // source picture shows that the writer lost nothing either.
            EXPECT_EQ(quick->rgba, c.picture.rgba) << c.what;
        }
    }
}

TEST(PngReaderTest, LeavesFilesThatLibpngWouldConvertOrJudge) {
    auto png = writePngQuick(test::gradientImage(16, 16));
    ASSERT_TRUE(png);
    // The untouched file must be accepted first, so that the refusals below can be put down to the
    // change made in each row.
    ASSERT_TRUE(readPngQuick(*png));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> header(png->begin(), png->begin() + 33);
    auto damaged = *png;
    // The end chunk takes the last 12 bytes and the CRC the 4 before it, so this hits the fourth
    // byte from the end of the image data.
    damaged[damaged.size() - 20] ^= 0x41;   // inside the image data: its CRC no longer matches
    std::vector<Case> cases = {
        {"gamma", withChunkAfterHeader(*png, "gAMA", {0, 0, 0xB1, 0x8F})},
        {"colour key", withChunkAfterHeader(*png, "tRNS", {0, 1, 0, 2, 0, 3})},
        {"unknown critical chunk", withChunkAfterHeader(*png, "ABCD", {1, 2})},
        {"no image data", [&] {
             auto v = header;
             appendChunk(v, "IEND", {});
             return v;
         }()},
        {"damaged image data", damaged},
        {"cut short", std::vector<std::uint8_t>(png->begin(), png->end() - 30)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(readPngQuick(c.bytes)) << c.what;
        // decodePng still answers through libpng: pixels where libpng gives them, else an error.
        auto viaDecode = decodePng(c.bytes);
        auto viaLibpng = decodePngWithLibpng(c.bytes);
        // No row states whether libpng accepts the file; the two routes just have to agree.
        EXPECT_EQ(bool(viaDecode), bool(viaLibpng)) << c.what;
        if (viaDecode && viaLibpng) {
            EXPECT_EQ(viaDecode->rgba, viaLibpng->rgba) << c.what;
        }
    }
}

TEST(PngReaderTest, EveryBakedPictureOfTheGameDecodesQuicklyToLibpngsPixels) {
    std::filesystem::path root = pwtest::resourceRoot();
    // The overload with an error code reports a missing folder as false instead of throwing, and
    // the test is then skipped.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) GTEST_SKIP() << "no baked resources at " << root;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (entry.path().extension() != ".png") continue;
        auto bytes = readFileBytes(entry.path());
        ASSERT_TRUE(bytes) << bytes.error();
        std::optional<Image> quick = readPngQuick(*bytes);
        // For these files a refusal counts as a failure, although decodePng could still read them
        // through libpng.
        ASSERT_TRUE(quick) << entry.path() << " is left to libpng";
        auto reference = decodePngWithLibpng(*bytes);
        ASSERT_TRUE(reference) << reference.error();
        ASSERT_EQ(quick->rgba, reference->rgba) << entry.path();
        ++pictures;
    }
    // With an error code, a folder that cannot be opened gives an empty iteration. The count keeps
    // that, or a tree without PNG files, from passing unnoticed.
    EXPECT_GT(pictures, 0);
}

} // namespace
} // namespace pw
