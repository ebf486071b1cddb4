// SPDX-License-Identifier: MIT
#include "platform/text/text_style.h"

namespace pw {

std::string_view languageTag(int languageIndex) {
    // English, Japanese, Korean, Chinese (Simplified), Chinese (Traditional), French, German,
    // Spanish, Portuguese, Russian, Thai, Vietnamese.
    static constexpr std::string_view kTags[kLanguageCount] = {"en", "ja", "ko", "zh-cn", "zh-tw", "fr",
                                                               "de", "es", "pt", "ru", "th", "vi"};
    return languageIndex >= 0 && languageIndex < kLanguageCount ? kTags[languageIndex] : kTags[0];
}

} // namespace pw
