// SPDX-License-Identifier: MIT
#include "platform/audio/recording_audio.h"

#include <algorithm>
#include <cmath>

namespace pw {

// Plays no sound: players keep a state and a position for their clip, and each change of either
// system or player worth hearing becomes an entry in one event list. The system hands out players
// but holds them only as raw pointers, so a dying player unregisters itself and a dying system
// detaches those left. Play, stop, pause and resume are stamped with the current time; update()
// alone moves that time, advances the clips and finds their ends.
class RecordingPlayer final : public AudioPlayer {
public:
    RecordingPlayer(RecordingAudioSystem& system, int id) : m_system(&system), m_id(id) {}
    ~RecordingPlayer() override {
        if (!m_system) return;
        // Stopped here, while the do... overrides can still be reached and the system still knows
        // the player; a base destructor would be too late for both.
        stop();
        m_system->forget(this);
    }

    bool isPlaying() const override { return m_state == State::Playing; }
    bool isPaused() const override { return m_state == State::Paused; }

    Status setIgnoreMasterVolume(bool ignore) override {
        if (ignore == m_ignoreMaster) return {};
        // Only one player at a time may be the music player. The refusal comes before stop(), so a
        // refused call leaves the clip playing.
        if (ignore && m_system && m_system->m_music && m_system->m_music != this)
            return fail("setIgnoreMasterVolume: player ", std::to_string(m_system->m_music->m_id),
                        " is already the music player");
        // Stops before the flag changes, so the Stop event still carries the old music flag.
        stop();
        m_ignoreMaster = ignore;
        if (m_system) m_system->m_music = ignore ? this : nullptr;
        return {};
    }

    int id() const { return m_id; }
    bool playingLoop() const { return m_playingLoop; }

    // Moves the clip on by dt seconds of real time that began at `start`.
    void advance(double start, double dt) {
        if (m_state != State::Playing) return;
        const double length = clip()->duration();
        // A clip of no length ends even when looping, as fmod by 0 would make the position NaN.
        if (!m_playingLoop || length <= 0) {
            if (m_position + dt < length) {
                m_position += dt;
                return;
            }
            m_state = State::Stopped;
            // The end is dated inside the frame: length 1.0, position 0.75, start 5.0 and dt 0.5
            // give 5.25, not 5.5.
            if (m_system) m_system->record(AudioEventKind::End, *this, start + std::max(0.0, length - m_position));
            return;
        }
        // fmod takes several rounds in one step: length 2, position 1.5 and dt 5 give 0.5.
        m_position = std::fmod(m_position + dt, length);
    }

    void detach() { m_system = nullptr; }

protected:
    float masterVolume() const override { return m_system ? m_system->masterVolume() : 1.0f; }
    void doPlay() override {
        m_state = State::Playing;
        m_position = 0;
        // Fixed until the next play, and set before note() because the event reads it.
        m_playingLoop = loop();
        note(AudioEventKind::Play);
    }
    void doStop() override {
        m_state = State::Stopped;
        note(AudioEventKind::Stop);
    }
    void doPause() override {
        m_state = State::Paused;
        note(AudioEventKind::Pause);
    }
    void doResume() override {
        m_state = State::Playing;
        note(AudioEventKind::Resume);
    }
    void volumeChanged() override {
        if (m_state != State::Stopped) note(AudioEventKind::Volume);
    }

private:
    friend class RecordingAudioSystem;
    enum class State { Stopped, Playing, Paused };
    void note(AudioEventKind kind) {
        if (m_system) m_system->record(kind, *this);
    }

    RecordingAudioSystem* m_system;
    int m_id;
    State m_state = State::Stopped;
    double m_position = 0;   // seconds into the clip
    bool m_playingLoop = false;
};

RecordingAudioSystem::~RecordingAudioSystem() {
    for (RecordingPlayer* p : m_players) p->detach();
}

Result<ClipRef> RecordingAudioSystem::loadClip(const std::filesystem::path& file, std::string resourcePath) {
    if (ClipRef cached = m_clips.find(file)) return cached;
    auto info = readClipInfo(file);
    if (!info) return fail("loadClip: ", resourcePath, ": ", info.error());
    ClipRef clip = std::make_shared<const Clip>(file, std::move(resourcePath), *info);
    m_clips.insert(file, clip);
    return clip;
}

std::unique_ptr<AudioPlayer> RecordingAudioSystem::createPlayer() {
    auto player = std::make_unique<RecordingPlayer>(*this, m_nextPlayer++);
    m_players.push_back(player.get());
    return player;
}

void RecordingAudioSystem::setMasterVolume(float volume) {
    // clamp would let NaN through, and NaN never equals the old volume, so it counts as silence.
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (volume == m_master) return;
    // Set before recording, since players read the master volume back from here.
    m_master = volume;
    for (RecordingPlayer* p : m_players)
        if (!p->ignoresMasterVolume() && (p->isPlaying() || p->isPaused())) record(AudioEventKind::Volume, *p);
}

void RecordingAudioSystem::update(float realDelta) {
    // Written this way round so that NaN is turned away along with zero and negatives.
    if (!(realDelta > 0)) return;
    const std::size_t firstNew = m_events.size();
    if (!m_suspended)
        for (RecordingPlayer* p : m_players) p->advance(m_now, realDelta);
    // Moved on only after the players, which need the time the frame began.
    m_now += realDelta;
    // Ends within one frame are found player by player; keep the record in order of time.
    std::stable_sort(m_events.begin() + std::ptrdiff_t(firstNew), m_events.end(),
                     [](const AudioEvent& a, const AudioEvent& b) { return a.time < b.time; });
}

std::string RecordingAudioSystem::currentMusic() const {
    return m_music && m_music->isPlaying() && !m_suspended ? m_music->clipPath() : std::string();
}

std::vector<AudioEvent> RecordingAudioSystem::effectsPlayed() const {
    std::vector<AudioEvent> plays;
    for (const AudioEvent& e : m_events)
        if (e.kind == AudioEventKind::Play && !e.music) plays.push_back(e);
    return plays;
}

void RecordingAudioSystem::record(AudioEventKind kind, const RecordingPlayer& player, double time) {
    m_events.push_back({.kind = kind,
                        .player = player.id(),
                        .clip = player.clipPath(),
                        .volume = player.effectiveVolume(),
                        .loop = player.playingLoop(),
                        .music = player.ignoresMasterVolume(),
                        .time = time});
}

void RecordingAudioSystem::forget(RecordingPlayer* player) {
    std::erase(m_players, player);
    // Frees the music role for another player and leaves no dangling pointer.
    if (m_music == player) m_music = nullptr;
}

} // namespace pw
