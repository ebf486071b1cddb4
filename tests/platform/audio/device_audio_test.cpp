// SPDX-License-Identifier: MIT
#include "platform/audio/device_audio.h"

#include "tests/platform/audio/audio_fixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pw {
namespace {

// Waits (in real time: the dummy driver mixes at the device's pace) until done() or the timeout.
template <typename F>
bool waitFor(F done, int timeoutMs) {
    // Checks every 10 ms, so a timeout of 2000 allows up to 200 sleeps. The count adds up the
    // requested sleeps, and the real wait can be somewhat longer.
    for (int t = 0; t < timeoutMs; t += 10) {
        if (done()) return true;
        SDL_Delay(10);
    }
    // One last look, so that a condition met during the final sleep still counts.
    return done();
}

TEST(DeviceAudioTest, PlaysEffectsAndMusicOnTheDummyDriver) {
    // The last argument 0 keeps a driver already set in the environment. The call has to come
    // before the device is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto opened = createDeviceAudio();
    ASSERT_TRUE(opened.ok()) << opened.error();
    // Refers into opened, which owns the system and must stay alive as long as audio is used.
    AudioSystem& audio = **opened;

    test::TempDir dir;
    test::writeWav(dir / "pop.wav", {.seconds = 0.1, .rate = 44100});
    auto pop = audio.loadClip(dir / "pop.wav", "Sounds/Click");
    auto tune = audio.loadClip(test::oggTone(), "Music/Main");
    ASSERT_TRUE(pop.ok()) << pop.error();
    ASSERT_TRUE(tune.ok()) << tune.error();
    EXPECT_NEAR((*tune)->duration(), 1.5, 1e-4);

    auto music = audio.createPlayer();
    ASSERT_TRUE(music->setIgnoreMasterVolume(true).ok());
    EXPECT_FALSE(audio.createPlayer()->setIgnoreMasterVolume(true).ok());   // one music stream
    music->setClip(*tune);
    music->setLoop(true);
    music->setVolume(0.5f);
    auto effect = audio.createPlayer();
    effect->setClip(*pop);
    effect->setVolume(0.5f);
    // Only the effect is scaled by this: 0.5 * 0.25 = 0.125, while the music stays at its own 0.5.
    audio.setMasterVolume(0.25f);

    music->play();
    effect->play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.5f);
    EXPECT_FLOAT_EQ(effect->effectiveVolume(), 0.125f);
    // The mixer runs in real time, so the end is waited for with a wide margin instead of being
    // checked at a fixed moment.
    EXPECT_TRUE(waitFor([&] { return !effect->isPlaying(); }, 2000)) << "the 0.1 s effect never ended";

    music->pause();
    EXPECT_TRUE(music->isPaused());
    EXPECT_FALSE(music->isPlaying());
    music->resume();
    EXPECT_TRUE(music->isPlaying());
    music->stop();
    EXPECT_FALSE(music->isPlaying());

    auto broken = audio.loadClip(dir / "missing.wav", "Sounds/Missing");
    EXPECT_FALSE(broken.ok());
}

} // namespace
} // namespace pw
