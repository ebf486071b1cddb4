// SPDX-License-Identifier: MIT
#pragma once
// The audio system that plays through the sound card, over SDL2_mixer. Effects play on mixer
// channels (one per player), which Mix_MasterVolume scales; the music player uses SDL2_mixer's
// single music stream, which the master volume leaves alone. That is the volume model.

#include "platform/audio/audio_system.h"

#include <memory>

namespace pw {

/// Opens the audio device (the driver SDL_AUDIODRIVER names, e.g. "dummy" on a server).
/// Clips and players keep the device open until the last of them is gone.
Result<std::unique_ptr<AudioSystem>> createDeviceAudio();

} // namespace pw
