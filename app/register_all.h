// SPDX-License-Identifier: MIT
#pragma once
// Every controller type of the game, and the development shortcut into a screen.

#include <string>

#include "platform/engine/engine.h"

void RegisterAllControllers(pw::ControllerRegistry& registry);
/// Development option: starts on a screen instead of the intro (the global state still comes
/// from the intro's first frame), e.g. the avatar editor on a chosen slot.
void OpenScreenDirectly(pw::Engine& engine, const std::string& screen, int avatarSlot);
