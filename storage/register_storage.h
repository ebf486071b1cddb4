// SPDX-License-Identifier: MIT
#pragma once

namespace pw { class ControllerRegistry; }

/// Registers the save/load window's controllers.
void RegisterStorageControllers(pw::ControllerRegistry& registry);
