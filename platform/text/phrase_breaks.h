// SPDX-License-Identifier: MIT
#pragma once
// Where lines may break in Japanese, Chinese and Thai: at the ends of phrases, not inside words.
#include <string_view>
#include <utility>
#include <vector>

namespace pw {

/// Byte ranges [first, second) of UTF-8 text inside which a line must not break, for the
/// language of the text (index as in languageTag). Japanese keeps each phrase (a run of kanji or
/// katakana with the kana that follow it, such as okurigana and particles) together; Chinese
/// keeps the text between punctuation marks together; Thai keeps the text between spaces
/// together. Other languages: none. A break stays possible after punctuation and spaces,
/// before opening brackets and where the script changes to or from Latin letters and digits.
std::vector<std::pair<int, int>> phraseSpans(std::string_view utf8, int languageIndex);

} // namespace pw
