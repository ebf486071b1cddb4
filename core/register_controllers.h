// SPDX-License-Identifier: MIT
#pragma once
#include "platform/screen/controller_registry.h"

/// Makes the application core's controllers known to layouts.
void RegisterCoreControllers(pw::ControllerRegistry& registry);
