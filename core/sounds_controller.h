// SPDX-License-Identifier: MIT
#pragma once
// The sound effects of a screen, on players of its node in this order: click, play, delete,
// warning, camera, and the avatar editor's surprise outfit.

#include <memory>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/screen/binder.h"
#include "platform/screen/controller.h"

class SoundsController final : public pw::Controller {
public:
    void awake() override;
    void PlayClick();
    void PlayGame();
    void PlayDelete();
    void PlayWarning();
    void PlayCamera();
    /// The surprise outfit's flourish (the sixth player, after the five every screen has).
    void PlaySurprise();

    static void Bind(pw::Binder<SoundsController>&) {}

private:
    void Play(std::size_t index);
    std::vector<std::shared_ptr<pw::AudioPlayer>> m_players;
};
