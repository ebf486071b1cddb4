#pragma once
// Language indices of the game and the first-start choice from the system language.

#include "platform/device/device.h"

enum LanguageIndex {
    English = 0, Japanese, Korean, ChineseSimplified, ChineseTraditional, French, German, Spanish,
    Portuguese, Russian, Thai, Vietnamese, LanguageCount
};

/// The language index for a system language; Chinese without a script, and anything else, is English.
int LanguageIndexFor(const pw::SystemLanguage& system);
