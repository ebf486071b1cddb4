// SPDX-License-Identifier: MIT
#pragma once
// Registers the item grid's controller types and its script commands.

namespace pw { class ControllerRegistry; }

void RegisterCatalogueControllers(pw::ControllerRegistry& registry);
