// SPDX-License-Identifier: MIT
#pragma once
// The application core's options for one engine (EngineOptions::game): the store flavour the run
// follows and the advertising SDK it makes. A build leaves them at their defaults; tests and the
// `store-flavour` script command change them for their own engine only.

#include <functional>
#include <memory>

#include "core/build_settings.h"
#include "platform/screen/game_context.h"
#include "platform/services/adverts.h"

class Singleton;

struct CoreOptions {
    /// 0 Google Play, 1 ONE store, 2 Apple App Store; the build's unless a test plays another.
    int iMarket = BuildSettings::kMarket;
    /// Makes the advertising SDK; unset, the desktop house-advert provider is used.
    std::function<std::unique_ptr<pw::AdvertService>(Singleton&)> AdvertFactory;
};

/// The store flavour the engine of these services follows.
inline int StoreFlavour(const pw::Services& services) { return pw::gameOptions<CoreOptions>(services).iMarket; }
