// SPDX-License-Identifier: MIT
#pragma once
// The five sound effects of a screen, on five players of its node in this order:
// click, play, delete, warning, camera.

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

    static void Bind(pw::Binder<SoundsController>&) {}

private:
    void Play(std::size_t index);
    std::vector<std::shared_ptr<pw::AudioPlayer>> m_players;
};
