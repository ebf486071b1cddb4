// SPDX-License-Identifier: MIT
#include "core/sounds_controller.h"

// Copies the node's audio players in their order, so each named method plays one fixed position.
// Play does nothing for an index past the end or a null player.
void SoundsController::awake() {
    m_players.clear();
    for (auto& a : node()->audio()) m_players.push_back(a.player);
}

void SoundsController::Play(std::size_t index) {
    if (index < m_players.size() && m_players[index]) m_players[index]->play();
}

void SoundsController::PlayClick() { Play(0); }
void SoundsController::PlayGame() { Play(1); }
void SoundsController::PlayDelete() { Play(2); }
void SoundsController::PlayWarning() { Play(3); }
void SoundsController::PlayCamera() { Play(4); }
void SoundsController::PlaySurprise() { Play(5); }
