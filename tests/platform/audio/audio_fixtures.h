// SPDX-License-Identifier: MIT
#pragma once
// Sound files for the audio tests: WAVs written on the fly, an Ogg Vorbis file kept in data/.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pw::test {

struct WavSpec {
    double seconds = 0.25;
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    bool extraChunkBeforeData = false;   // a LIST chunk of odd size, as editors write
    bool streamedSize = false;           // data size left at 0xFFFFFFFF
};

inline void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
inline void put16(std::string& s, std::uint16_t v) {
    s += char(v & 0xFF);
    s += char(v >> 8);
}

/// Writes a quiet sine tone as a PCM WAV file.
inline void writeWav(const std::filesystem::path& file, const WavSpec& w) {
    const std::uint32_t frames = std::uint32_t(std::lround(w.seconds * w.rate));
    const std::uint16_t block = std::uint16_t(w.channels * w.bits / 8);
    std::string data;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = 0.2 * std::sin(2 * M_PI * 440.0 * i / w.rate);
        for (int c = 0; c < w.channels; ++c) {
            if (w.bits == 16) put16(data, std::uint16_t(std::int16_t(v * 32767)));
            else data += char(std::uint8_t(128 + v * 127));
        }
    }
    std::string fmt;
    put16(fmt, 1);
    put16(fmt, std::uint16_t(w.channels));
    put32(fmt, std::uint32_t(w.rate));
    put32(fmt, std::uint32_t(w.rate) * block);
    put16(fmt, block);
    put16(fmt, std::uint16_t(w.bits));
    std::string body = "WAVEfmt ";
    put32(body, std::uint32_t(fmt.size()));
    body += fmt;
    if (w.extraChunkBeforeData) {
        body += "LIST";
        put32(body, 5);
        body += std::string("INFOx") + '\0';   // 5 bytes and the pad byte
    }
    body += "data";
    put32(body, w.streamedSize ? 0xFFFFFFFFu : std::uint32_t(data.size()));
    body += data;
    std::string file_ = "RIFF";
    put32(file_, std::uint32_t(body.size()));
    file_ += body;
    std::ofstream(file, std::ios::binary) << file_;
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// A 1.5 s stereo 44.1 kHz Ogg Vorbis tone.
inline std::filesystem::path oggTone() { return std::filesystem::path(__FILE__).parent_path() / "data/tone_1500ms.ogg"; }

/// A fresh directory for one test, removed with the object.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("pomwick-audio-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace pw::test
