// SPDX-License-Identifier: MIT
#include "platform/audio/recording_audio.h"

#include "tests/platform/audio/audio_fixtures.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Exercises the recording audio system, which plays nothing aloud but keeps a clock and a list of
// events. Time moves only through update, called here in steps of this length, so ends and
// positions can be worked out exactly in frames: 15 frames are 0.25 s and 90 are 1.5 s. Tests
// build players on a shared system and two shared clips, act on them, run frames, and then compare
// the events, the volumes and the current music with what should have been recorded.
constexpr float kFrame = 1.0f / 60;

class RecordingAudioTest : public ::testing::Test {
protected:
    // Loads the two clips that the tests share: an effect of 0.25 s and a music tone of 1.5 s. The
    // results are checked before they are dereferenced, and a failure here keeps the test body
    // from running.
    void SetUp() override {
        test::writeWav(m_dir / "click.wav", {.seconds = 0.25, .rate = 44100});
        auto click = audio.loadClip(m_dir / "click.wav", "Sounds/Click");
        auto music = audio.loadClip(test::oggTone(), "Music/Main");
        ASSERT_TRUE(click.ok()) << click.error();
        ASSERT_TRUE(music.ok()) << music.error();
        clickClip = *click;
        musicClip = *music;
    }

    // Gives a looping player that holds the music role. Only one player of a system can hold it,
    // so a second call while the first player lives would fail the expectation inside.
    std::unique_ptr<AudioPlayer> musicPlayer() {
        auto p = audio.createPlayer();
        EXPECT_TRUE(p->setIgnoreMasterVolume(true).ok());
        p->setClip(musicClip);
        p->setLoop(true);
        return p;
    }
    std::unique_ptr<AudioPlayer> effectPlayer() {
        auto p = audio.createPlayer();
        p->setClip(clickClip);
        return p;
    }
    // Moves the simulated clock on by n steps of 1/60 s; no real time is waited for.
    void frames(int n) {
        for (int i = 0; i < n; ++i) audio.update(kFrame);
    }
    // Reduces the record to its order of events, so a test can compare a whole sequence at once
    // and notice an extra or missing entry.
    std::vector<AudioEventKind> kinds() const {
        std::vector<AudioEventKind> k;
        for (const auto& e : audio.events()) k.push_back(e.kind);
        return k;
    }

    test::TempDir m_dir;
    RecordingAudioSystem audio;
    ClipRef clickClip, musicClip;
};

using K = AudioEventKind;

TEST_F(RecordingAudioTest, MasterVolumeScalesEffectsButNotMusic) {
    struct Case {
        float master, musicVolume, effectVolume;
        float heardMusic, heardEffect;
    };
    // An effect is heard at master times its own volume, music at its own volume alone. With
    // master 0.5, music at 0.8 stays 0.8 and an effect at 0.5 drops to 0.25. In the last row each
    // value is first brought into 0 to 1, so 1.5, -0.2 and 2.0 act as 1, 0 and 1.
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 1.0f, 1.0f, 1.0f, 0.0f},     // sound off, music on
        {1.0f, 0.0f, 1.0f, 0.0f, 1.0f},     // music off, sound on
        {0.5f, 0.8f, 0.5f, 0.8f, 0.25f},
        {1.5f, -0.2f, 2.0f, 0.0f, 1.0f},    // out of range values are clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "master " << c.master << " music " << c.musicVolume);
        // A fresh system for each row starts with no events and with the music role free. The
        // clips were loaded by the fixture's system and work here as well.
        RecordingAudioSystem a;
        auto music = a.createPlayer();
        ASSERT_TRUE(music->setIgnoreMasterVolume(true).ok());
        music->setClip(musicClip);
        auto effect = a.createPlayer();
        effect->setClip(clickClip);
        a.setMasterVolume(c.master);
        music->setVolume(c.musicVolume);
        effect->setVolume(c.effectVolume);
        music->play();
        effect->play();
        EXPECT_FLOAT_EQ(music->effectiveVolume(), c.heardMusic);
        EXPECT_FLOAT_EQ(effect->effectiveVolume(), c.heardEffect);
        // Just the two Play events: setting volumes before anything plays leaves no record.
        ASSERT_EQ(a.events().size(), 2u);
        EXPECT_FLOAT_EQ(a.events()[0].volume, c.heardMusic);
        EXPECT_TRUE(a.events()[0].music);
        EXPECT_FLOAT_EQ(a.effectsPlayed().at(0).volume, c.heardEffect);
    }
}

TEST_F(RecordingAudioTest, EachSliderChangesOnlyItsOwnLoudness) {
    auto music = musicPlayer();
    auto effect = effectPlayer();
    // Looping keeps the effect playing while the sliders move, so that its change of volume is
    // recorded.
    effect->setLoop(true);
    music->play();
    effect->play();
    // Drops the two Play events, so that the counts below cover the slider alone.
    audio.clearEvents();

    audio.setMasterVolume(0.3f);   // the sound slider
    ASSERT_EQ(audio.events().size(), 1u);
    EXPECT_EQ(audio.events()[0].kind, K::Volume);
    EXPECT_FALSE(audio.events()[0].music);
    EXPECT_FLOAT_EQ(audio.events()[0].volume, 0.3f);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 1.0f);

    audio.clearEvents();
    music->setVolume(0.6f);        // the music slider
    ASSERT_EQ(audio.events().size(), 1u);
    EXPECT_TRUE(audio.events()[0].music);
    EXPECT_FLOAT_EQ(audio.events()[0].volume, 0.6f);
    EXPECT_FLOAT_EQ(effect->effectiveVolume(), 0.3f);
}

TEST_F(RecordingAudioTest, EffectEndsAfterItsDurationOfRealTime) {
    auto effect = effectPlayer();
    effect->play();
    EXPECT_TRUE(effect->isPlaying());
    // The clip lasts exactly 15 frames, so it must still play after 14 and have ended after one
    // more.
    frames(14);   // 0.233 s
    EXPECT_TRUE(effect->isPlaying());
    frames(1);    // 0.25 s
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(kinds(), (std::vector{K::Play, K::End}));
    EXPECT_NEAR(audio.events()[1].time, 0.25, 1e-6);
}

TEST_F(RecordingAudioTest, PauseHoldsThePositionAndResumeGoesOn) {
    auto effect = effectPlayer();
    effect->play();
    frames(6);    // 0.1 s in
    effect->pause();
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(effect->isPaused());
    frames(60);   // a second passes while paused
    EXPECT_TRUE(effect->isPaused());
    effect->resume();
    EXPECT_TRUE(effect->isPlaying());
    // The effect has 0.15 s left, which is 9 frames; the rest of the 30 shows that it ends only
    // once.
    frames(30);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(kinds(), (std::vector{K::Play, K::Pause, K::Resume, K::End}));
    // The clock runs on during the pause although the position does not: 0.1 s played and 1 s
    // paused make 1.1, and the remaining 0.15 s puts the end at 1.25.
    EXPECT_NEAR(audio.events().back().time, 1.1 + 0.15, 1e-5);
}

TEST_F(RecordingAudioTest, CallsThatDoNotApplyChangeNothing) {
    auto effect = effectPlayer();
    effect->pause();    // not playing
    effect->resume();   // not paused
    effect->stop();     // not playing
    auto empty = audio.createPlayer();
    empty->play();      // no clip
    EXPECT_FALSE(empty->isPlaying());
    // Steps of zero or less must leave the clock where it is, or time could run backwards.
    audio.update(0);
    audio.update(-1);
    EXPECT_EQ(audio.now(), 0);
    EXPECT_TRUE(audio.events().empty());
}

TEST_F(RecordingAudioTest, PlayRestartsFromTheStart) {
    auto effect = effectPlayer();
    effect->play();
    frames(12);   // 0.2 s
    effect->play();
    frames(12);
    EXPECT_TRUE(effect->isPlaying());   // would have ended at 0.25 without the restart
    frames(3);
    EXPECT_FALSE(effect->isPlaying());
    // The second play begins at 0.2 s and needs its full 0.25 s again, so the end comes at 0.45 s,
    // after 12 + 12 + 3 frames.
    EXPECT_NEAR(audio.events().back().time, 0.45, 1e-5);
    EXPECT_EQ(audio.effectsPlayed().size(), 2u);
}

TEST_F(RecordingAudioTest, LoopingPlaysUntilStoppedAndLoopTakesEffectAtTheNextPlay) {
    auto effect = effectPlayer();
    effect->setLoop(true);
    effect->play();
    frames(600);
    EXPECT_TRUE(effect->isPlaying());
    effect->setLoop(false);   // the running play keeps looping
    frames(60);
    EXPECT_TRUE(effect->isPlaying());
    effect->stop();
    EXPECT_FALSE(effect->isPlaying());
    effect->play();
    // Exactly one length of the clip: this play began after setLoop(false), so it ends by itself.
    frames(15);
    EXPECT_FALSE(effect->isPlaying());
    // The looping play closes with Stop and the plain one with End; repeats of a loop add no
    // events of their own.
    EXPECT_EQ(kinds(), (std::vector{K::Play, K::Stop, K::Play, K::End}));
    EXPECT_TRUE(audio.events()[0].loop);
    EXPECT_FALSE(audio.events()[2].loop);
}

TEST_F(RecordingAudioTest, CurrentMusicIsTheClipTheMusicPlayerPlays) {
    auto music = musicPlayer();
    auto effect = effectPlayer();
    EXPECT_EQ(audio.currentMusic(), "");
    effect->play();
    EXPECT_EQ(audio.currentMusic(), "");   // effects are not music
    music->play();
    EXPECT_EQ(audio.currentMusic(), "Music/Main");
    frames(600);                           // looping music outlasts its 1.5 s clip
    EXPECT_EQ(audio.currentMusic(), "Music/Main");
    music->pause();                        // as while a full-screen advert is open
    EXPECT_EQ(audio.currentMusic(), "");
    // Calling play on a paused player, without resume, is enough to make it the current music
    // again.
    music->play();
    EXPECT_EQ(audio.currentMusic(), "Music/Main");
    music->stop();
    EXPECT_EQ(audio.currentMusic(), "");
    // The music was started twice, yet only the click counts as an effect.
    EXPECT_EQ(audio.effectsPlayed().size(), 1u);
}

TEST_F(RecordingAudioTest, MusicThatDoesNotLoopEnds) {
    auto music = musicPlayer();
    music->setLoop(false);
    music->play();
    // The clip is 1.5 s, or 90 frames: after 89 it is still current, and the next frame ends it.
    frames(89);
    EXPECT_EQ(audio.currentMusic(), "Music/Main");
    frames(1);
    EXPECT_EQ(audio.currentMusic(), "");
}

TEST_F(RecordingAudioTest, OnlyOnePlayerIgnoresTheMasterVolume) {
    auto first = musicPlayer();
    auto second = audio.createPlayer();
    // The refusal is an error value and leaves the second player an ordinary one, still subject to
    // the master volume.
    Status refused = second->setIgnoreMasterVolume(true);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(second->ignoresMasterVolume());

    first->play();
    ASSERT_TRUE(first->setIgnoreMasterVolume(false).ok());   // stops it: it was the music
    EXPECT_FALSE(first->isPlaying());
    // Succeeds only because the first player has just given up the role.
    EXPECT_TRUE(second->setIgnoreMasterVolume(true).ok());

    second.reset();   // a destroyed music player frees the role
    EXPECT_TRUE(first->setIgnoreMasterVolume(true).ok());
}

TEST_F(RecordingAudioTest, NewClipOrDestructionStopsThePlayer) {
    auto effect = effectPlayer();
    effect->play();
    // Changing the clip stops the player first, so the Stop event still carries the name of the
    // old clip, as checked below.
    effect->setClip(musicClip);
    EXPECT_FALSE(effect->isPlaying());
    effect->play();
    // Destroying a playing player records a Stop too, so each Play in the list is closed.
    effect.reset();
    EXPECT_EQ(kinds(), (std::vector{K::Play, K::Stop, K::Play, K::Stop}));
    EXPECT_EQ(audio.events()[1].clip, "Sounds/Click");
    EXPECT_EQ(audio.events()[3].clip, "Music/Main");
    frames(10);   // the destroyed player is no longer advanced
}

TEST_F(RecordingAudioTest, ClipsAreSharedByFileWhileSomeoneHoldsThem) {
    auto again = audio.loadClip(m_dir / "click.wav", "Sounds/Click");
    ASSERT_TRUE(again.ok());
    // Loading the same file while its clip is still held gives the very same object, not a second
    // copy.
    EXPECT_EQ(again->get(), clickClip.get());
    EXPECT_NEAR(clickClip->duration(), 0.25, 1e-6);

    std::weak_ptr<const Clip> watch = clickClip;
    // The player must be made before the handles are dropped, as effectPlayer takes its clip from
    // clickClip.
    auto player = effectPlayer();
    clickClip.reset();
    *again = nullptr;
    EXPECT_FALSE(watch.expired());   // the player still holds it
    // Releases the last owner. That the clip then expires shows that the system's own bookkeeping
    // does not keep clips alive.
    player->setClip(nullptr);
    EXPECT_TRUE(watch.expired());    // nothing uses it: freed
}

TEST_F(RecordingAudioTest, UnloadableFilesAreErrorValues) {
    test::writeText(m_dir / "bad.wav", "not a sound");
    // One file does not exist and the other is no sound. Both errors must name the resource and
    // the file, so that a message can be traced from either side.
    for (const auto& file : {m_dir / "missing.ogg", m_dir / "bad.wav"}) {
        auto clip = audio.loadClip(file, "Sounds/Broken");
        ASSERT_FALSE(clip.ok());
        EXPECT_NE(clip.error().find("Sounds/Broken"), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find(file.filename().string()), std::string::npos) << clip.error();
    }
}

TEST_F(RecordingAudioTest, PlayersMayOutliveTheSystem) {
    // The system is a temporary and is destroyed at the end of this statement, so all the calls
    // below reach a player whose system is already gone.
    auto player = std::make_unique<RecordingAudioSystem>()->createPlayer();
    player->setClip(clickClip);
    player->play();
    player->stop();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(RecordingAudioTest, SameFramesGiveTheSameRecord) {
    // Each call builds its own system and players, so nothing carries over from the first run to
    // the second.
    auto run = [&] {
        RecordingAudioSystem a;
        auto music = a.createPlayer();
        (void)music->setIgnoreMasterVolume(true);
        music->setClip(musicClip);
        auto effect = a.createPlayer();
        effect->setClip(clickClip);
        music->play();
        for (int i = 0; i < 200; ++i) {
            // Starts the effect at frames 0, 37, 74, 111, 148 and 185. The gap of 37 frames is
            // longer than the clip's 15, so each play has ended before the next begins.
            if (i % 37 == 0) effect->play();
            if (i == 120) music->pause();
            if (i == 150) music->resume();
            a.update(kFrame);
        }
        std::vector<std::tuple<K, int, std::string, double>> r;
        for (const auto& e : a.events()) r.emplace_back(e.kind, e.player, e.clip, e.time);
        return r;
    };
    // Kinds, player numbers, clip names and times are compared with no tolerance: equal steps must
    // give exactly equal times.
    EXPECT_EQ(run(), run());
}

} // namespace
} // namespace pw
