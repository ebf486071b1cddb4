// SPDX-License-Identifier: MIT
#pragma once
// What the engine needs to know about a sound file without decoding it: its length.
// Read from the WAV or Ogg Vorbis headers, so the headless system needs no audio device.

#include "platform/base/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace pw {

struct ClipInfo {
    double duration = 0;   // seconds
    int sampleRate = 0;    // frames per second
    int channels = 0;
};

/// Reads the length of a PCM WAV or Ogg Vorbis file from its headers (and, for Ogg, its last page).
Result<ClipInfo> readClipInfo(const std::filesystem::path& file);

/// The file of a sound resource below root: "Music/Main" is tried as Music/Main.ogg, then Music/Main.wav.
std::optional<std::filesystem::path> findClipFile(const std::filesystem::path& root, std::string_view resourcePath);

} // namespace pw
