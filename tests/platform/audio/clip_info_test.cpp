// SPDX-License-Identifier: MIT
#include "platform/audio/clip_info.h"

#include "tests/platform/audio/audio_fixtures.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

using test::TempDir;
using test::WavSpec;

// Checks what readClipInfo reports about a sound file and which file findClipFile picks for a
// resource name. WAV inputs are written from a spec and then read back, so the spec itself is the
// expected answer; the Ogg input is a stored tone of known length. Damaged inputs are written as
// raw bytes and must come back as error values that name the file.
struct WavCase {
    const char* name;
    WavSpec entry;
};

TEST(ClipInfoTest, WavDurationComesFromTheDataChunk) {
    // Unset fields keep the defaults of WavSpec: mono, 16 bits. For mono8, 0.5 s at 8000 Hz is
    // 4000 frames of one byte, and 4000 bytes at 8000 bytes a second give 0.5 s again. In
    // oddChunkFirst the reader must step over 5 bytes and a pad byte to find the data chunk. In
    // streamed the size field holds 0xFFFFFFFF, so the length has to come from the bytes really
    // there: 8820 frames, or 0.4 s.
    const WavCase cases[] = {
        {"mono16", {.seconds = 0.25, .rate = 22050}},
        {"stereo16", {.seconds = 1.0, .rate = 44100, .channels = 2}},
        {"mono8", {.seconds = 0.5, .rate = 8000, .bits = 8}},
        {"oddChunkFirst", {.seconds = 0.3, .rate = 44100, .extraChunkBeforeData = true}},
        {"streamed", {.seconds = 0.4, .rate = 22050, .streamedSize = true}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".wav");
        test::writeWav(file, c.entry);
        auto info = readClipInfo(file);
        ASSERT_TRUE(info.ok()) << info.error();
        EXPECT_NEAR(info->duration, c.entry.seconds, 1e-4);
        EXPECT_EQ(info->sampleRate, c.entry.rate);
        EXPECT_EQ(info->channels, c.entry.channels);
    }
}

TEST(ClipInfoTest, OggDurationComesFromTheLastPage) {
    auto info = readClipInfo(test::oggTone());
    ASSERT_TRUE(info.ok()) << info.error();
    EXPECT_NEAR(info->duration, 1.5, 1e-4);
    EXPECT_EQ(info->sampleRate, 44100);
    EXPECT_EQ(info->channels, 2);
}

TEST(ClipInfoTest, UnreadableFilesAreErrorsNamingTheFile) {
    TempDir dir;
    std::ifstream ogg(test::oggTone(), std::ios::binary);
    // Takes the whole file into memory, so the cases below can cut it short or flip a bit without
    // touching the stored tone.
    const std::string oggBytes((std::istreambuf_iterator<char>(ogg)), {});

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The strings holding zero bytes are given an explicit length, since a plain literal would end
    // at the first zero. The file compressed.wav is a complete 36-byte header whose format tag is
    // not the 1 that writeWav puts for PCM, and it has no data chunk.
    const Case cases[] = {
        {"empty.wav", ""},
        {"text.ogg", "just some text, not a sound"},
        {"riffOnly.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"compressed.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x55\0\x01\0\x44\xAC\0\0\0\0\0\0\x01\0\x10\0", 36)},
        // Only the identification page survives: no page tells the length.
        {"truncated.ogg", oggBytes.substr(0, 200)},
        // One flipped byte in the identification header fails the page checksum.
        {"damaged.ogg", [&] { std::string s = oggBytes; s[40] ^= 0x20; return s; }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeText(dir / c.name, c.bytes);
        auto info = readClipInfo(dir / c.name);
        ASSERT_FALSE(info.ok());
        EXPECT_NE(info.error().find(c.name), std::string::npos) << info.error();
    }
    auto missing = readClipInfo(dir / "missing.ogg");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("missing.ogg"), std::string::npos);
}

TEST(ClipInfoTest, ResourcePathsTryOggBeforeWav) {
    TempDir dir;
    std::filesystem::create_directories(dir / "Sounds");
    test::writeWav(dir / "Sounds/Click.wav", {});
    test::writeWav(dir / "Sounds/Both.wav", {});
    // One byte of text is no sound, yet this file must still be chosen: the lookup goes by name
    // and file type and does not look at the content.
    test::writeText(dir / "Sounds/Both.ogg", "x");
    std::filesystem::create_directories(dir / "Sounds/Folder.ogg");   // a folder is no clip

    EXPECT_EQ(findClipFile(dir.path(), "Sounds/Click"), dir / "Sounds/Click.wav");
    EXPECT_EQ(findClipFile(dir.path(), "Sounds/Both"), dir / "Sounds/Both.ogg");
    EXPECT_EQ(findClipFile(dir.path(), "Sounds/Folder"), std::nullopt);
    EXPECT_EQ(findClipFile(dir.path(), "Sounds/None"), std::nullopt);
}

} // namespace
} // namespace pw
