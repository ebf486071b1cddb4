// SPDX-License-Identifier: MIT
#pragma once
// The audio system of headless runs and tests: opens no device and records what would be heard.
// Time moves only through update(), so the same frames give the same record.

#include "platform/audio/audio_system.h"
#include "platform/audio/clip_cache.h"

#include <string>
#include <vector>

namespace pw {

enum class AudioEventKind {
    Play,     // play() started the clip from its start
    Stop,     // stop(), a new clip, a change of music exemption, or the player's destruction
    Pause,
    Resume,
    End,      // a clip that does not loop reached its end
    Volume,   // the effective volume of a playing or paused clip changed
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    int player = 0;          // the player's number, in order of creation from 0
    std::string clip;        // resource path, e.g. "Music/Main"
    float volume = 0;        // effective volume: player × master for effects, player alone for music
    bool loop = false;
    bool music = false;      // the player ignores the master volume
    double time = 0;         // engine real time in seconds: the sum of update() deltas
};

class RecordingPlayer;

class RecordingAudioSystem final : public AudioSystem {
public:
    RecordingAudioSystem() = default;
    ~RecordingAudioSystem() override;

    Result<ClipRef> loadClip(const std::filesystem::path& file, std::string resourcePath) override;
    std::unique_ptr<AudioPlayer> createPlayer() override;
    void setMasterVolume(float volume) override;
    float masterVolume() const override { return m_master; }
    /// Advances real time; clips that do not loop end once their duration has passed. While
    /// suspended nothing sounds, so no clip moves on or ends (time still passes).
    void update(float realDelta) override;
    void suspend(bool on) override { m_suspended = on; }
    bool suspended() const override { return m_suspended; }

    /// Seconds of real time so far.
    double now() const { return m_now; }
    /// Everything that happened, in order of time.
    const std::vector<AudioEvent>& events() const { return m_events; }
    void clearEvents() { m_events.clear(); }
    /// The clip the music player is playing, "" when none plays (stopped, paused, ended, or
    /// everything suspended).
    std::string currentMusic() const;
    /// Every start of a clip by a player that is not the music player, in order.
    std::vector<AudioEvent> effectsPlayed() const;

private:
    friend class RecordingPlayer;
    void record(AudioEventKind kind, const RecordingPlayer& player, double time);
    void record(AudioEventKind kind, const RecordingPlayer& player) { record(kind, player, m_now); }
    void forget(RecordingPlayer* player);

    ClipCache m_clips;
    std::vector<RecordingPlayer*> m_players;   // live players, in order of creation
    RecordingPlayer* m_music = nullptr;        // the one that ignores the master volume
    std::vector<AudioEvent> m_events;
    float m_master = 1;
    bool m_suspended = false;
    double m_now = 0;
    int m_nextPlayer = 0;
};

} // namespace pw
