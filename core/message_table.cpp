// SPDX-License-Identifier: MIT
#include "core/message_table.h"

#include "platform/base/log.h"
#include "platform/json/json.h"
#include "platform/screen/resources.h"

namespace {

// Turns one JSON text into lookup lists indexed by language number, and checks those lists for a
// translator. Shared parses the resource through Parse, and Text, Get, Hashtag and StoreCountry
// then read the result, each with its own fallback for gaps. Check compares every translation with
// its English text by the pieces DynamicParts cuts out of both. Index keeps 1 to 11 and sends
// every other number to 0, the English column.
int Index(int language) { return language >= 1 && language < MessageTable::kLanguageCount ? language : 0; }

std::vector<std::string> Strings(const pw::Json& j) {
    std::vector<std::string> out;
    if (!j.is_array()) return out;
    // An entry that is not a string becomes an empty one instead of being dropped, because the
    // position is the language number. ["Play", 7, "Jouer"] keeps "Jouer" at 2, and Get answers
    // language 1 with the English.
    for (auto& t : j) out.push_back(t.is_string() ? t.get<std::string>() : std::string());
    return out;
}

// Makes line breaks visible in a one-line report: the parts "3" and "\n\n" come out as [3 \n x2].
std::string Shown(const std::vector<std::string>& parts) {
    std::string s;
    for (auto& p : parts) {
        if (!s.empty()) s += ' ';
        s += p == "\n" ? "\\n" : p.find('\n') != std::string::npos ? "\\n x" + std::to_string(p.size()) : p;
    }
    return "[" + s + "]";
}

} // namespace

// Scans from left to right, and each part found is skipped whole, so the digit in "{0}" is not
// reported again as a number. "Page 12 of {n}" gives "12" and "{n}". The order of the tests
// matters: a kept word that begins with a digit is never matched, since the number test takes that
// position first.
std::vector<std::string> DynamicParts(std::string_view text, const std::vector<std::string>& keep) {
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            // Only an unbroken run of digits forms a part, so "1,000" and "1.000" both give "1"
            // and "000", and a translation may use its own separator.
            std::size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            parts.emplace_back(text.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == '\n') {
            std::size_t j = i;
            while (j < text.size() && text[j] == '\n') ++j;
            parts.emplace_back(j - i, '\n');
            i = j;
            continue;
        }
        if (c == '{') {
            std::size_t j = text.find('}', i);
            // A brace that is never closed is no placeholder; it falls through to the kept words
            // and is otherwise skipped as plain text.
            if (j != std::string_view::npos) {
                parts.emplace_back(text.substr(i, j - i + 1));
                i = j + 1;
                continue;
            }
        }
        // The longest kept word starting here, so "Pomwick/Pictures" is not read as "Pictures".
        std::size_t best = 0;
        // The comparison is case-sensitive and ignores word boundaries, so a kept word is also
        // found inside a longer word.
        for (auto& k : keep)
            if (!k.empty() && k.size() > best && text.substr(i, k.size()) == k) best = k.size();
        if (best) {
            parts.emplace_back(text.substr(i, best));
            i += best;
            continue;
        }
        ++i;
    }
    return parts;
}

// Only "messages" is required. A missing settings list becomes an empty one, and wrong lengths are
// accepted here; Check is what reports them.
pw::Result<MessageTable> MessageTable::Parse(std::string_view json) {
    // With exceptions switched off, malformed input comes back as a discarded value, which the
    // next line tests.
    auto j = pw::Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return pw::fail("the message table is not valid JSON");
    auto m = j.find("messages");
    if (m == j.end() || !m->is_object()) return pw::fail("the message table has no \"messages\" object");
    MessageTable t;
    t.m_languages = Strings(j.value("languages", pw::Json::array()));
    t.m_hashtags = Strings(j.value("hashtags", pw::Json::array()));
    t.m_countries = Strings(j.value("storeCountries", pw::Json::array()));
    t.m_keep = Strings(j.value("keep", pw::Json::array()));
    for (auto& [id, texts] : m->items()) {
        // One message that is not a list rejects the whole table, while a bad text inside a list
        // only leaves a gap.
        if (!texts.is_array()) return pw::fail("message ", id, " is not a list of texts");
        t.m_messages.emplace(id, Strings(texts));
    }
    return t;
}

// Both failures end in an empty table, so callers always get a usable reference: Get then answers
// with the ids and LanguageNames is empty.
const MessageTable& MessageTable::Shared(pw::Resources& resources) {
    return resources.parsed<MessageTable>("Data/Messages", [](pw::Resources& res) {
        auto text = res.text("Data/Messages");
        if (!text) {
            pw::logError("message table: " + text.error());
            return MessageTable{};
        }
        auto parsed = Parse(*text);
        if (!parsed) {
            pw::logError("message table: Data/Messages: " + parsed.error());
            return MessageTable{};
        }
        return std::move(*parsed);
    });
}

std::string MessageTable::Text(pw::Resources& res, std::string_view id, int language) {
    return Shared(res).Get(id, language);
}

std::string MessageTable::Get(std::string_view id, int language) const {
    auto it = m_messages.find(id);
    if (it == m_messages.end() || it->second.empty()) return std::string(id);
    std::size_t i = std::size_t(Index(language));
    // A row shorter than the language number falls back like an empty text: language 8 in a row of
    // five gives entry 0. If the English is empty too, the result is empty, not the id.
    if (i >= it->second.size() || it->second[i].empty()) i = 0;
    return it->second[i];
}

// The ids come out in ascending order, the order of the map.
std::vector<std::string> MessageTable::Ids() const {
    std::vector<std::string> ids;
    for (auto& [id, texts] : m_messages) ids.push_back(id);
    return ids;
}

std::string MessageTable::Hashtag(int language) const {
    int i = language >= 0 && language < kLanguageCount ? language : 0;
    // The last branch is a temporary, so the whole expression yields a copy whose life the
    // reference extends. With no hashtags at all the result is a bare "#".
    const std::string& word = std::size_t(i) < m_hashtags.size() && !m_hashtags[i].empty() ? m_hashtags[i]
                              : !m_hashtags.empty()                                       ? m_hashtags[0]
                                                                                          : std::string();
    return "#" + word;
}

// Unlike Get, a gap is not filled from English: a list too short for the language gives an empty
// string.
std::string MessageTable::StoreCountry(int language) const {
    std::size_t i = std::size_t(Index(language));
    return i < m_countries.size() ? m_countries[i] : std::string();
}

std::vector<std::string> MessageTable::Check() const {
    std::vector<std::string> problems;
    // A short row gets one complaint about its length; only entries that are present but empty are
    // named one by one.
    auto complete = [&](const std::string& what, const std::vector<std::string>& row, bool allowEmpty) {
        if (row.size() != std::size_t(kLanguageCount))
            problems.push_back(what + " has " + std::to_string(row.size()) + " languages, not 12");
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!allowEmpty && row[i].empty()) problems.push_back(what + " lacks language " + std::to_string(i));
    };
    complete("the language names", m_languages, false);
    complete("the hashtags", m_hashtags, false);
    // English has no storefront country: its entry is empty on purpose.
    complete("the store countries", m_countries, true);
    // Starts at 1 to pass over the English entry, which is why the call above allows empty
    // entries.
    for (std::size_t i = 1; i < m_countries.size(); ++i)
        if (m_countries[i].empty()) problems.push_back("the store countries lack language " + std::to_string(i));
    // A "#" is refused as well, because Hashtag puts its own in front.
    for (auto& h : m_hashtags)
        if (h.find_first_of(" #\n\t") != std::string::npos) problems.push_back("hashtag word \"" + h + "\" is not one word");

    // Maps each English text to the first id that has it and to that message's row. The pointers
    // stay valid because m_messages does not change during the check.
    std::map<std::string, std::pair<std::string, const std::vector<std::string>*>> byEnglish;
    for (auto& [id, row] : m_messages) {
        complete("message " + id, row, false);
        // The wrong length is already reported, and row[0] below needs at least one entry.
        if (row.empty()) continue;
        auto english = DynamicParts(row[0], m_keep);
        for (std::size_t i = 1; i < row.size(); ++i) {
            auto parts = DynamicParts(row[i], m_keep);
            // Order counts: an English "{a} of 3" gives {a} then 3, so a translation that puts the
            // 3 first is reported even though nothing is lost.
            if (parts != english)
                problems.push_back("message " + id + ", language " + std::to_string(i) + ": dynamic parts " + Shown(parts) +
                                   " differ from the English " + Shown(english));
        }
        // emplace leaves an existing entry alone, so a third message with the same English is
        // compared with the first, not the second.
        auto [it, fresh] = byEnglish.emplace(row[0], std::pair{id, &row});
        if (!fresh && *it->second.second != row)
            problems.push_back("messages " + it->second.first + " and " + id + " say the same in English but differ in translation");
    }
    return problems;
}
