// SPDX-License-Identifier: MIT
#include "platform/image/svg_raster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/image/image_ops.h"

namespace pw {
namespace {

// Checks the rendering of SVG text into RGBA images with straight alpha: output size, colour under
// partial coverage, errors, the file variant and parallel calls. Documents are strings in the
// code, handed over as a byte view that copies nothing, so the string must outlive the view. Each
// call returns an image or an error text, and success is checked before the image is read.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The rectangle fills the whole document, so a sample from the middle is not affected by an edge.
const std::string kHalfRed =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
    R"(<rect width="40" height="20" fill="#ff0000" fill-opacity="0.5"/></svg>)";

TEST(SvgRasterTest, OutputSizeIsDocumentSizeTimesScaleRoundedUp) {
    struct Case {
        const char* attributes;
        double scale;
        int w, h;
    } cases[] = {
        {R"(width="100" height="50")", 1.5, 150, 75},
        {R"(width="100" height="50")", 1.0, 100, 50},
        {R"(width="33" height="21")", 1.5, 50, 32},           // 49.5 x 31.5
        {R"(viewBox="0 0 33 21")", 1.5, 50, 32},              // no width/height: the viewBox counts
        {R"(width="100%" height="100%" viewBox="0 0 10 4")", 2.0, 20, 8},
        {R"(width="10" height="10")", 0.25, 3, 3},
    };
    // 33 x 21 at 1.5 is 49.5 x 31.5 and becomes 50 x 32; 10 at 0.25 is 2.5 and becomes 3.
    // Percentage sizes are taken from the viewBox, so 10 x 4 at scale 2 gives 20 x 8.
    for (const Case& c : cases) {
        // The row's attributes go into the root element, and the rectangle in percentages fits
        // whatever size results.
        std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.attributes +
                          R"(><rect width="100%" height="100%" fill="blue"/></svg>)";
        auto image = rasteriseSvg(bytesOf(svg), c.scale);
        ASSERT_TRUE(image) << c.attributes << ": " << image.error();
        EXPECT_EQ(image->width, c.w) << c.attributes << " x" << c.scale;
        EXPECT_EQ(image->height, c.h) << c.attributes << " x" << c.scale;
    }
}

TEST(SvgRasterTest, SemiTransparentFillComesOutUnpremultiplied) {
    auto image = rasteriseSvg(bytesOf(kHalfRed), 1.5);
    ASSERT_TRUE(image) << image.error();
    // At scale 1.5 the picture is 60 x 30, so this is a pixel in its middle.
    const std::uint8_t* p = image->pixel(30, 15);
    // Premultiplied output would read about (128, 0, 0, 128).
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    // Half opacity is 127.5 out of 255, so the allowance of 1 accepts rounding either way.
    EXPECT_NEAR(p[3], 128, 1);
}

TEST(SvgRasterTest, AntialiasedEdgeKeepsItsColour) {
    // The radius is 7.3 * 3 = 21.9 output pixels, so the outline cuts through pixels at many
    // different degrees of coverage.
    const std::string circle = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                               R"(<circle cx="10" cy="10" r="7.3" fill="#3366cc"/></svg>)";
    auto image = rasteriseSvg(bytesOf(circle), 3.0);
    ASSERT_TRUE(image) << image.error();
    int edgePixels = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = image->pixel(x, y);
            // The upper limit leaves out the solid inside of the circle, so only partly covered
            // pixels are judged.
            if (p[3] < 40 || p[3] > 215) continue;   // rounding dominates at very low alpha
            ++edgePixels;
            // At alpha 40, one premultiplied step is about 6 steps of straight colour. Rounding
            // can therefore shift the result by about 3, which a limit of 4 allows.
            EXPECT_NEAR(p[0], 0x33, 4);
            EXPECT_NEAR(p[1], 0x66, 4);
            EXPECT_NEAR(p[2], 0xcc, 4);
        }
    // Without this count the loop could skip every pixel and the test would pass having compared
    // nothing.
    EXPECT_GT(edgePixels, 20);
}

TEST(SvgRasterTest, BadInputIsAnErrorWithAReason) {
    struct Case {
        const char* what;
        std::string svg;
        double scale;
    } cases[] = {
        {"not XML", "this is not an svg", 1.0},
        {"unclosed element", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect)", 1.0},
        {"empty", "", 1.0},
        {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/></svg>)", 1.0},
        {"zero scale", kHalfRed, 0.0},
        {"negative scale", kHalfRed, -2.0},
        {"absurd size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="900000" height="900000"/>)", 1.0},
    };
    // The rows fail for different reasons: text that does not parse, a document without any size,
    // a scale that is not above zero on a valid document, and a size that would need about 3.24
    // terabytes at four bytes a pixel.
    for (const Case& c : cases) {
        auto image = rasteriseSvg(bytesOf(c.svg), c.scale);
        ASSERT_FALSE(image) << c.what;
        EXPECT_FALSE(image.error().empty()) << c.what;
    }
}

TEST(SvgRasterTest, FileVersionRendersTheFileAndNamesItInErrors) {
    auto dir = std::filesystem::temp_directory_path() / ("pw_svg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read below.
    std::ofstream(dir / "good.svg") << kHalfRed;
    std::ofstream(dir / "bad.svg") << "<svg";
    auto good = rasteriseSvgFile(dir / "good.svg", 2.0);
    ASSERT_TRUE(good) << good.error();
    EXPECT_EQ(good->width, 80);
    auto bad = rasteriseSvgFile(dir / "bad.svg", 2.0);
    ASSERT_FALSE(bad);
    // The text alone would not tell a caller which of many files failed, so the file name has to
    // be part of the error.
    EXPECT_NE(bad.error().find("bad.svg"), std::string::npos) << bad.error();
    std::filesystem::remove_all(dir);
}

TEST(SvgRasterTest, ParallelCallsGiveTheSameImageAsOne) {
    // The gradient is reached through an id and the text needs a font, so the threads share more
    // kinds of work than plain shapes would give them.
    const std::string art = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48">)"
                            R"(<defs><linearGradient id="g"><stop offset="0" stop-color="#f0a"/>)"
                            R"(<stop offset="1" stop-color="#0af" stop-opacity="0.3"/></linearGradient></defs>)"
                            R"svg(<ellipse cx="32" cy="24" rx="30" ry="20" fill="url(#g)"/>)svg"
                            R"(<text x="4" y="30" font-size="14">Pomwick</text></svg>)";
    auto reference = rasteriseSvg(bytesOf(art), 1.5);
    ASSERT_TRUE(reference) << reference.error();
    // All eight slots exist before the threads start, and each thread writes only its own, so no
    // lock is needed. The vector must not be resized while they run, since they hold references
    // into it.
    std::vector<Image> results(8);
    {
        // A jthread joins when it is destroyed, so closing this scope waits for all threads before
        // the results are read.
        std::vector<std::jthread> threads;
        for (auto& slot : results)
            threads.emplace_back([&] {
                // Repeating the render makes it likelier that the threads overlap. A failed call
                // leaves the slot as it was; if all five fail, it stays empty and the comparison
                // below fails on size.
                for (int i = 0; i < 5; ++i)
                    if (auto r = rasteriseSvg(bytesOf(art), 1.5)) slot = std::move(*r);
            });
    }
    // Tolerance 0 lets no visible difference from the single-threaded picture pass.
    for (const Image& r : results) EXPECT_TRUE(sameWithin(r, *reference, 0));
}

} // namespace
} // namespace pw
