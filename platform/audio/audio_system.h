// SPDX-License-Identifier: MIT
#pragma once
// Sound effects and music. The volume model: the master volume scales every player except the one
// that ignores it (the music player), whose own volume is the music volume. Two implementations:
// the device (SDL2_mixer) and the recording one of headless runs and tests.

#include "platform/audio/clip_info.h"
#include "platform/base/result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace pw {

/// A loaded sound, shared by the players that use it; freed when the last reference goes.
class Clip {
public:
    Clip(std::filesystem::path file, std::string resourcePath, ClipInfo info)
        : m_file(std::move(file)), m_resourcePath(std::move(resourcePath)), m_info(info) {}
    virtual ~Clip() = default;
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    const std::filesystem::path& file() const { return m_file; }
    const std::string& resourcePath() const { return m_resourcePath; }   // e.g. "Music/Main"
    double duration() const { return m_info.duration; }                  // seconds

private:
    std::filesystem::path m_file;
    std::string m_resourcePath;
    ClipInfo m_info;
};
using ClipRef = std::shared_ptr<const Clip>;

/// One voice: plays one clip at a time, like an audio source on a node. Created by an AudioSystem,
/// which must outlive it.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    /// Replaces the clip; a playing or paused clip is stopped first.
    void setClip(ClipRef clip);
    const ClipRef& clip() const { return m_clip; }
    /// The clip's resource path, "" without a clip.
    std::string clipPath() const { return m_clip ? m_clip->resourcePath() : std::string(); }

    /// Plays the clip from its start (restarting it if it plays); does nothing without a clip.
    void play();
    void stop();
    /// Holds the clip where it is; resume() goes on from there. Does nothing unless playing.
    void pause();
    void resume();
    /// True while the clip sounds; false when stopped, paused or ended.
    virtual bool isPlaying() const = 0;
    virtual bool isPaused() const = 0;

    /// The player's own volume, 0..1 (clamped); for effects it is multiplied by the master volume.
    void setVolume(float volume);
    float volume() const { return m_volume; }
    /// Whether the clip repeats; takes effect at the next play().
    void setLoop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }

    /// Exempts this player from the master volume: that makes it the music player. Only one player
    /// of a system may hold the exemption at a time (SDL2_mixer has one music stream); asking for it
    /// while another player holds it fails and changes nothing. A playing clip is stopped first.
    virtual Status setIgnoreMasterVolume(bool ignore) = 0;
    bool ignoresMasterVolume() const { return m_ignoreMaster; }

    /// What the listener hears: volume() times the master volume, or volume() alone for music.
    float effectiveVolume() const { return m_ignoreMaster ? m_volume : m_volume * masterVolume(); }

protected:
    AudioPlayer() = default;
    virtual float masterVolume() const = 0;
    virtual void doPlay() = 0;
    virtual void doStop() = 0;
    virtual void doPause() = 0;
    virtual void doResume() = 0;
    virtual void volumeChanged() = 0;
    bool m_ignoreMaster = false;

private:
    ClipRef m_clip;
    float m_volume = 1;
    bool m_loop = false;
};

/// Loads clips and makes players. Everything runs on the main thread.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    /// Loads a WAV or Ogg Vorbis file; the same file gives the same clip while anyone holds it.
    /// resourcePath is the name the game knows it by ("Sounds/Click").
    virtual Result<ClipRef> loadClip(const std::filesystem::path& file, std::string resourcePath) = 0;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;

    /// The sound volume, 0..1 (clamped): scales every player except the music player.
    virtual void setMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;

    /// Called once per frame with the real (unscaled) seconds since the last frame; sound runs on
    /// real time, so a paused game does not pause it.
    virtual void update(float realDelta) = 0;

    /// Silences everything while on (the window is hidden or minimised), each sound held where it
    /// was, and brings back what was sounding when it ends; players keep their own state, so the
    /// game sees nothing change. What starts while suspended is held as well. (A system that
    /// cannot silence itself keeps the defaults.)
    virtual void suspend(bool on) { (void)on; }
    virtual bool suspended() const { return false; }
};

} // namespace pw
