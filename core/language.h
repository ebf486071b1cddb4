// SPDX-License-Identifier: MIT
#pragma once
// Language indices of the game and the first-start choice from the system language.

#include "platform/device/device.h"

enum LanguageIndex {
    English = 0, Japanese, Korean, ChineseSimplified, ChineseTraditional, French, German, Spanish,
    Portuguese, Russian, Thai, Vietnamese, LanguageCount
};

/// A stored or chosen index as the game uses it: English for anything outside 0..11, so every
/// text, the menu's title and the settings' list agree (a damaged or foreign store holds anything).
inline int KnownLanguage(int i) { return i >= 0 && i < LanguageCount ? i : English; }

/// The language index for a system language; Chinese without a script, and anything else, is English.
int LanguageIndexFor(const pw::SystemLanguage& system);
