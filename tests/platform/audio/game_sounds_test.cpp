// SPDX-License-Identifier: MIT
// The game's own sounds, as the build generates them into the resource tree: each name resolves,
// the mixer decodes it, and effects are short while music loops are long.

#include "platform/audio/device_audio.h"
#include "platform/audio/recording_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace pw {
namespace {

struct Sound {
    const char* resource;
    double minSeconds, maxSeconds;
};
constexpr Sound kSounds[] = {
    {"Sounds/Click", 0.1, 1.0},  {"Sounds/Play", 0.1, 1.0},    {"Sounds/Surprise", 0.1, 1.5}, {"Sounds/Delete", 0.1, 1.0},
    {"Sounds/Warning", 0.1, 1.0}, {"Sounds/Camera", 0.1, 1.0},  {"Music/Main", 30, 120},
    {"Music/Scene", 30, 120},     {"Music/Avatar", 30, 120},
};

std::filesystem::path resourceRoot() {
    const char* res = std::getenv("POMWICK_RES");
    return res ? std::filesystem::path(res) : std::filesystem::path();
}

TEST(GameSoundsTest, EverySoundResolvesAndDecodes) {
    const auto root = resourceRoot();
    if (root.empty() || !findClipFile(root, "Music/Main")) GTEST_SKIP() << "no built resource tree in POMWICK_RES";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto device = createDeviceAudio();
    ASSERT_TRUE(device.ok()) << device.error();
    RecordingAudioSystem recording;
    auto player = (*device)->createPlayer();
    (*device)->setMasterVolume(0);

    for (const auto& s : kSounds) {
        SCOPED_TRACE(s.resource);
        auto file = findClipFile(root, s.resource);
        ASSERT_TRUE(file.has_value());
        auto clip = recording.loadClip(*file, s.resource);
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_GE((*clip)->duration(), s.minSeconds);
        EXPECT_LE((*clip)->duration(), s.maxSeconds);

        auto played = (*device)->loadClip(*file, s.resource);
        ASSERT_TRUE(played.ok()) << played.error();
        player->setClip(*played);
        player->play();   // decodes the whole file as an effect chunk
        EXPECT_TRUE(player->isPlaying());
        player->stop();
    }
}

} // namespace
} // namespace pw
