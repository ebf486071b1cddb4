// SPDX-License-Identifier: MIT
#include "core/language.h"

// Compares codes exactly, so "JA" or "jpn" falls through to English. Chinese alone needs the
// script as well: "zh" with "Hant" gives index 4, while "ja" gives 1 whatever its script.
int LanguageIndexFor(const pw::SystemLanguage& s) {
    const std::string& l = s.language;
    if (l == "ja") return Japanese;
    if (l == "ko") return Korean;
    if (l == "zh") {
        if (s.script == "Hans") return ChineseSimplified;
        if (s.script == "Hant") return ChineseTraditional;
        return English;
    }
    if (l == "fr") return French;
    if (l == "de") return German;
    if (l == "es") return Spanish;
    if (l == "pt") return Portuguese;
    if (l == "ru") return Russian;
    if (l == "th") return Thai;
    if (l == "vi") return Vietnamese;
    return English;
}
