// SPDX-License-Identifier: MIT
#pragma once
// The store a build is made for (the build setting iMarket, kept as its number in the store and
// the build): it picks store links, advert units, permission rules and gallery places.

enum class Market : int {
    GooglePlay = 0,
    OneStore = 1,
    AppStore = 2,
};

/// The flavour a build setting names; a number outside 0..2 names none of them.
constexpr Market MarketOf(int iMarket) { return static_cast<Market>(iMarket); }
