// SPDX-License-Identifier: MIT
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

namespace pw {

// Checks the playing and paused state before calling an implementation's hooks, so doPause() runs
// just while playing and doResume() just while paused.
void AudioPlayer::setClip(ClipRef clip) {
    if (clip == m_clip) return;
    stop();
    m_clip = std::move(clip);
}

void AudioPlayer::play() {
    if (!m_clip) return;
    doPlay();
}

void AudioPlayer::stop() {
    if (isPlaying() || isPaused()) doStop();
}

void AudioPlayer::pause() {
    if (isPlaying()) doPause();
}

void AudioPlayer::resume() {
    if (isPaused()) doResume();
}

void AudioPlayer::setVolume(float volume) {
    // std::clamp would let NaN through, so it becomes silence first.
    m_volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    volumeChanged();
}

} // namespace pw
