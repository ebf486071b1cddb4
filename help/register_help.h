// SPDX-License-Identifier: MIT
#pragma once
// The help windows' controller types.

namespace pw { class ControllerRegistry; }

void RegisterHelpControllers(pw::ControllerRegistry& registry);
