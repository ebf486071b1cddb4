// SPDX-License-Identifier: MIT
#pragma once

namespace pw { class ControllerRegistry; }

/// Registers the full-screen view's controllers and its script commands.
void RegisterCaptureControllers(pw::ControllerRegistry& registry);
