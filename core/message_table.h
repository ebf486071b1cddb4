// SPDX-License-Identifier: MIT
#pragma once
// Every text the player reads, in the twelve languages, looked up by a stable message id, with
// the per-language settings that travel with the texts: the language names (each in itself),
// the game's name as a hashtag word and the storefront country codes. The table is the data
// resource "Data/Messages", one JSON file a translator can edit:
//   {"languages": [12], "hashtags": [12], "storeCountries": [12], "keep": [words],
//    "messages": {"Id": [12 texts]}}

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"

namespace pw { class Resources; }

class MessageTable {
public:
    static constexpr int kLanguageCount = 12;

    static pw::Result<MessageTable> Parse(std::string_view json);
    /// The game's table, read from Data/Messages the first time these resources are asked and kept
    /// by them (empty, and logged, when unreadable).
    static const MessageTable& Shared(pw::Resources& resources);
    /// Shared(resources).Get(id, language).
    static std::string Text(pw::Resources& resources, std::string_view id, int language);

    /// The text in a language; English for any index outside 1..11 and for an empty translation;
    /// the id itself when the message is missing (so a gap shows instead of an empty label).
    std::string Get(std::string_view id, int language) const;
    bool Has(std::string_view id) const { return m_messages.find(id) != m_messages.end(); }
    std::vector<std::string> Ids() const;

    /// The drop-down's entries: language i named in itself.
    const std::vector<std::string>& LanguageNames() const { return m_languages; }
    /// "#" and the game's name as one word in that language; English outside 0..11.
    std::string Hashtag(int language) const;
    /// The App Store country code of the language ("jp"); empty for English and outside 1..11.
    std::string StoreCountry(int language) const;

    /// Everything a translator has to fix: a message or setting without all twelve languages,
    /// a translation whose dynamic parts differ from the English, or one English text translated
    /// two ways. Empty when the table is sound.
    std::vector<std::string> Check() const;

private:
    std::vector<std::string> m_languages, m_hashtags, m_countries, m_keep;
    std::map<std::string, std::vector<std::string>, std::less<>> m_messages;
};

/// The parts of a text no translation may change, in order: numbers, {placeholders}, runs of
/// line breaks and the kept words (folder names and the like).
std::vector<std::string> DynamicParts(std::string_view text, const std::vector<std::string>& keep);
