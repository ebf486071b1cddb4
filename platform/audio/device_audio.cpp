// SPDX-License-Identifier: MIT
#include "platform/audio/device_audio.h"

#include "platform/audio/clip_cache.h"
#include "platform/base/c_deleter.h"
#include "platform/base/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pw {
namespace {

using ChunkPtr = std::unique_ptr<Mix_Chunk, CDeleter<Mix_FreeChunk>>;
using MusicPtr = std::unique_ptr<Mix_Music, CDeleter<Mix_FreeMusic>>;

// Plays clips through SDL2_mixer. createDeviceAudio opens the device as one shared Mixer; the
// system, its clips and its players each hold a reference, so it closes after the last of them
// goes. A player keeps one mixer channel for life, but sounds through the single music stream
// while it ignores the master volume. suspend() pauses what is sounding in the mixer and remembers
// it for the way back, and update() has to keep being called meanwhile to catch sounds started
// later.
int mixerVolume(float v) { return int(std::lround(v * MIX_MAX_VOLUME)); }

// The open device: SDL's audio subsystem, the mixer and its channels. Shared by the system, its
// clips and its players, so nothing frees a chunk after the mixer is closed.
class Mixer {
public:
    // A step that fails undoes the earlier ones itself, because no Mixer exists yet whose
    // destructor could. The error text is copied first, as the closing calls may replace it.
    static Result<std::shared_ptr<Mixer>> open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("audio: SDL_InitSubSystem: ", SDL_GetError());
        if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
            std::string why = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return fail("audio: Mix_Init(OGG): ", why);
        }
        // 44100 Hz, signed 16-bit in the host's byte order, stereo; a buffer of 1024 frames is
        // about 23 ms of sound.
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            std::string why = Mix_GetError();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return fail("audio: Mix_OpenAudio: ", why);
        }
        return std::shared_ptr<Mixer>(new Mixer());
    }
    ~Mixer() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Takes the lowest free channel, or adds one at the end: with 0 and 2 taken it returns 1, with
    // 0 to 2 all taken it grows the mixer to four channels and returns 3.
    int acquireChannel() {
        auto it = std::find(m_used.begin(), m_used.end(), false);
        if (it == m_used.end()) {
            m_used.push_back(true);
            Mix_AllocateChannels(int(m_used.size()));
            return int(m_used.size()) - 1;
        }
        *it = true;
        return int(it - m_used.begin());
    }
    void releaseChannel(int channel) {
        // Halted before it is marked free, so the next player does not get a channel that still
        // sounds.
        Mix_HaltChannel(channel);
        m_used[std::size_t(channel)] = false;
    }

    const void* musicOwner = nullptr;   // the player that ignores the master volume
    float master = 1;                   // as set; the mixer keeps it in steps of 1/128

private:
    Mixer() {
        // Drops the channels the mixer starts with, so that its count matches the empty m_used and
        // both grow together.
        Mix_AllocateChannels(0);
        Mix_MasterVolume(MIX_MAX_VOLUME);
    }
    // Indexed by channel number. It never shrinks, so the numbers that players hold stay valid.
    std::vector<bool> m_used;
};

// Decoded lazily per use: a clip played as music streams from its file, one played as an
// effect is decoded whole into a chunk.
class DeviceClip final : public Clip {
public:
    DeviceClip(std::shared_ptr<Mixer> mixer, std::filesystem::path file, std::string resourcePath, ClipInfo info,
               MusicPtr music)
        : Clip(std::move(file), std::move(resourcePath), info), m_mixer(std::move(mixer)), m_music(std::move(music)) {}
    ~DeviceClip() override {
        // Members go before the mixer they need.
        m_chunk.reset();
        m_music.reset();
    }

    Mix_Music* music() const { return m_music.get(); }
    // Decodes on the first request and keeps the result. A failure is remembered as well, so a
    // broken file is logged once and gives null from then on.
    Mix_Chunk* chunk() const {
        if (!m_chunk && !m_chunkFailed) {
            m_chunk.reset(Mix_LoadWAV(file().string().c_str()));
            if (!m_chunk) {
                m_chunkFailed = true;
                logWarning(std::string("audio: ") + resourcePath() + ": " + Mix_GetError());
            }
        }
        return m_chunk.get();
    }

private:
    std::shared_ptr<Mixer> m_mixer;
    MusicPtr m_music;
    mutable ChunkPtr m_chunk;
    mutable bool m_chunkFailed = false;
};

class DevicePlayer final : public AudioPlayer {
public:
    // The channel comes from the member m_mixer, since the parameter has been moved from by then;
    // m_mixer must therefore stay declared before m_channel.
    explicit DevicePlayer(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)), m_channel(m_mixer->acquireChannel()) {}
    ~DevicePlayer() override {
        // Has to happen here and not in the base destructor, where the overrides that stop() calls
        // are already gone.
        stop();
        if (m_mixer->musicOwner == this) m_mixer->musicOwner = nullptr;
        m_mixer->releaseChannel(m_channel);
    }

    bool isPlaying() const override {
        // The mixer's music state is global, so m_musicStarted ties it to this player. Paused
        // music still counts as playing there, hence the second check; channels behave the same
        // way.
        if (m_ignoreMaster) return m_musicStarted && Mix_PlayingMusic() && !Mix_PausedMusic();
        return Mix_Playing(m_channel) && !Mix_Paused(m_channel);
    }
    bool isPaused() const override {
        if (m_ignoreMaster) return m_musicStarted && Mix_PlayingMusic() && Mix_PausedMusic();
        return Mix_Playing(m_channel) && Mix_Paused(m_channel);
    }

    Status setIgnoreMasterVolume(bool ignore) override {
        if (ignore == m_ignoreMaster) return {};
        if (ignore && m_mixer->musicOwner && m_mixer->musicOwner != this)
            return fail("setIgnoreMasterVolume: another player is already the music player");
        // Must come before the flag changes: doStop() uses it to choose between the music stream
        // and the channel, and would otherwise halt the wrong one.
        stop();
        m_ignoreMaster = ignore;
        // Only the current owner gets here with false, so this cannot take the role from another
        // player.
        m_mixer->musicOwner = ignore ? this : nullptr;
        return {};
    }

protected:
    float masterVolume() const override { return m_mixer->master; }

    void doPlay() override {
        auto* c = dynamic_cast<const DeviceClip*>(clip().get());
        if (!c) return logWarning("audio: " + clipPath() + " was not loaded by the device audio system");
        if (m_ignoreMaster) {
            // The stream and the channel have separate volumes and setVolume() reaches just the
            // one in use, so the volume is set again at each start.
            Mix_VolumeMusic(mixerVolume(volume()));
            // This call counts plays, so 1 means once; Mix_PlayChannel counts repeats after the
            // first, so there once is 0.
            m_musicStarted = Mix_PlayMusic(c->music(), loop() ? -1 : 1) == 0;
            if (!m_musicStarted) logWarning("audio: " + clipPath() + ": " + Mix_GetError());
            return;
        }
        Mix_Chunk* chunk = c->chunk();
        if (!chunk) return;
        // The player's own volume alone: Mix_MasterVolume already scales the channels, and
        // multiplying here would apply the master twice.
        Mix_Volume(m_channel, mixerVolume(volume()));
        if (Mix_PlayChannel(m_channel, chunk, loop() ? -1 : 0) < 0)
            logWarning("audio: " + clipPath() + ": " + Mix_GetError());
    }
    void doStop() override {
        if (m_ignoreMaster) {
            Mix_HaltMusic();
            m_musicStarted = false;
        } else {
            Mix_HaltChannel(m_channel);
        }
    }
    void doPause() override { m_ignoreMaster ? Mix_PauseMusic() : Mix_Pause(m_channel); }
    void doResume() override { m_ignoreMaster ? Mix_ResumeMusic() : Mix_Resume(m_channel); }
    void volumeChanged() override {
        if (m_ignoreMaster)
            Mix_VolumeMusic(mixerVolume(volume()));
        else
            Mix_Volume(m_channel, mixerVolume(volume()));
    }

private:
    std::shared_ptr<Mixer> m_mixer;
    int m_channel;
    bool m_musicStarted = false;   // the music stream plays our clip (we are its only user)
};

class DeviceAudioSystem final : public AudioSystem {
public:
    explicit DeviceAudioSystem(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) {}

    Result<ClipRef> loadClip(const std::filesystem::path& file, std::string resourcePath) override {
        // A clip found here keeps the resource path of its first load; the one passed now is
        // dropped.
        if (ClipRef cached = m_clips.find(file)) return cached;
        auto info = readClipInfo(file);
        if (!info) return fail("loadClip: ", resourcePath, ": ", info.error());
        // Opening the stream checks that the mixer can decode the file; effects decode on first play.
        MusicPtr music(Mix_LoadMUS(file.string().c_str()));
        if (!music) return fail("loadClip: ", resourcePath, ": ", file.string(), ": ", Mix_GetError());
        ClipRef clip = std::make_shared<const DeviceClip>(m_mixer, file, std::move(resourcePath), *info, std::move(music));
        m_clips.insert(file, clip);
        return clip;
    }
    std::unique_ptr<AudioPlayer> createPlayer() override { return std::make_unique<DevicePlayer>(m_mixer); }
    void setMasterVolume(float volume) override {
        m_mixer->master = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
        // 0.3 becomes step 38 of 128, while master keeps the exact 0.3 for masterVolume() to
        // return.
        Mix_MasterVolume(mixerVolume(m_mixer->master));
    }
    float masterVolume() const override { return m_mixer->master; }
    // The mixer runs on its own thread in real time; while suspended, anything the game started
    // since is held too.
    void update(float) override {
        if (m_suspended) holdEverything();
    }
    void suspend(bool on) override {
        // Without this a second suspend(true) would empty the held lists, and the sounds in them
        // would not be resumed.
        if (on == m_suspended) return;
        m_suspended = on;
        if (on) {
            m_heldMusic = false;
            m_heldChannels.clear();
            holdEverything();
            return;
        }
        // Only what this held: a sound the game paused itself stays paused.
        if (m_heldMusic && Mix_PausedMusic()) Mix_ResumeMusic();
        // A channel is listed twice when a new sound started on it during the suspension; the
        // check makes its second turn do nothing.
        for (int c : m_heldChannels)
            if (Mix_Paused(c)) Mix_Resume(c);
        m_heldChannels.clear();
    }
    bool suspended() const override { return m_suspended; }

private:
    // Runs again at each update() while suspended. What is already paused is passed over, so just
    // newly started sounds are added.
    void holdEverything() {
        if (Mix_PlayingMusic() && !Mix_PausedMusic()) {
            Mix_PauseMusic();
            m_heldMusic = true;
        }
        // An argument of -1 asks for the number of channels without changing it.
        int channels = Mix_AllocateChannels(-1);
        for (int c = 0; c < channels; ++c)
            if (Mix_Playing(c) && !Mix_Paused(c)) {
                Mix_Pause(c);
                m_heldChannels.push_back(c);
            }
    }

    bool m_suspended = false;
    bool m_heldMusic = false;
    std::vector<int> m_heldChannels;
    std::shared_ptr<Mixer> m_mixer;
    ClipCache m_clips;
};

} // namespace

Result<std::unique_ptr<AudioSystem>> createDeviceAudio() {
    auto mixer = Mixer::open();
    if (!mixer) return Error{mixer.error()};
    return std::unique_ptr<AudioSystem>(std::make_unique<DeviceAudioSystem>(std::move(*mixer)));
}

} // namespace pw
