// SPDX-License-Identifier: MIT
#include "app/gif_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/image/file_bytes.h"
#include "platform/image/png_codec.h"
#include "tests/platform/image/gif_decode.h"
#include "tests/platform/image/test_images.h"
#include "tests/support/game_fixture.h"

namespace {

// The two streams are kept apart so that a test can require text on the error stream itself.
struct Outcome {
    int code;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = runGifCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// Writes a binary PPM, three bytes a pixel, so the alpha byte of each RGBA group is dropped. The
// comment in the header makes the reader prove that it skips such lines.
void writePpm(const std::filesystem::path& path, const pw::Image& img) {
    std::ofstream f(path, std::ios::binary);
    f << "P6\n# made by the test\n" << img.width << " " << img.height << "\n255\n";
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) f.write(reinterpret_cast<const char*>(&img.rgba[i]), 3);
}

class GifCommandTest : public ::testing::Test {
protected:
    // Three 32 x 24 frames with an 8 x 8 block that moves 5 pixels a frame, starting at x = 4, 9
    // and 14. Changing red alone leaves two colours per frame, which fit a GIF palette without
    // loss. The middle frame is saved as PPM to mix the formats in one run.
    GifCommandTest() {
        for (int i = 0; i < 3; ++i) {
            pw::Image f = pw::test::solidImage(32, 24, 200, 220, 250);
            for (int y = 4; y < 12; ++y)
                for (int x = 0; x < 8; ++x) f.pixel(4 + i * 5 + x, y)[0] = 20;
            frames.push_back(f);
        }
        (void)pw::savePngFile(frames[0], dir.path() / "1.png");
        writePpm(dir.path() / "2.ppm", frames[1]);
        (void)pw::savePngFile(frames[2], dir.path() / "3.png");
    }
    // Builds the path without creating or checking anything, so it also serves for outputs and for
    // files meant to be missing.
    std::string file(const char* name) const { return (dir.path() / name).string(); }

    pwtest::TempDir dir;
    std::vector<pw::Image> frames;
};

TEST_F(GifCommandTest, EncodesPngAndPpmFramesInTheOrderGiven) {
    Outcome o = run({"encode", "--fps", "20", "--threads", "3", "--out", file("a.gif"), file("1.png"), file("2.ppm"), file("3.png")});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_NE(o.out.find("3 frames"), std::string::npos);
    auto bytes = pw::readFileBytes(file("a.gif"));
    ASSERT_TRUE(bytes);
    pw::test::DecodedGif gif = pw::test::decodeWithGiflib(*bytes);
    ASSERT_EQ(gif.frameCount, 3);
    // GIF delays count hundredths of a second: 100 / 20 fps = 5.
    EXPECT_EQ(gif.delays, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(gif.loopCount, 1);
    // Exact equality also proves the order, since the block stands elsewhere in each frame.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gif.composited[std::size_t(i)].rgba, frames[std::size_t(i)].rgba) << i;
}

TEST_F(GifCommandTest, BadUseAndBadInputAreReportedAndWriteNothing) {
    // Status 2 stands for arguments that are refused, 1 for well-formed ones whose input or output
    // file fails.
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{}, 2},
        {{"decode"}, 2},
        {{"encode", file("1.png")}, 2},                                           // no --out
        {{"encode", "--out", file("x.gif")}, 2},                                  // no frames
        {{"encode", "--fps", "ten", "--out", file("x.gif"), file("1.png")}, 2},
        {{"encode", "--fps", "0", "--out", file("x.gif"), file("1.png")}, 2},
        {{"encode", "--threads", "2x", "--out", file("x.gif"), file("1.png")}, 2},
        {{"encode", "--bogus", "--out", file("x.gif"), file("1.png")}, 2},
        {{"encode", "--out", file("x.gif"), file("missing.png")}, 1},
        {{"encode", "--out", file("x.gif"), file("1.png"), file("damaged.ppm")}, 1},
        {{"encode", "--out", file("x.gif"), file("1.png"), file("small.png")}, 1},    // sizes differ
        {{"encode", "--out", file("no-such-folder/x.gif"), file("1.png")}, 1},
    };
    // The header promises 32 * 24 * 3 = 2304 bytes and five follow. Its size equals that of 1.png,
    // so a size mismatch cannot be what refuses it.
    std::ofstream(dir.path() / "damaged.ppm", std::ios::binary) << "P6\n32 24\n255\nshort";
    (void)pw::savePngFile(pw::test::solidImage(8, 8, 1, 2, 3), dir.path() / "small.png");
    for (const Case& c : cases) {
        Outcome o = run(c.args);
        // back() on an empty vector is undefined, and the first case has no arguments, hence the
        // check.
        EXPECT_EQ(o.code, c.code) << (c.args.empty() ? "(none)" : c.args.back()) << ": " << o.err;
        EXPECT_FALSE(o.err.empty());
    }
    // Checked once after the loop: a case that left x.gif behind would show here.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.gif"));
}

} // namespace
