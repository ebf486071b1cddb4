// SPDX-License-Identifier: MIT
#include "catalogue/catalogue_data.h"

#include "catalogue/resource_paths.h"
#include "platform/json/json.h"
#include "platform/screen/resources.h"

namespace {

using json = pw::Json;

// Reads an int32 field; absent fields stay 0, fields of another type are a fault.
bool Int(const json& e, const char* key, int32_t& out, std::string& why) {
    auto it = e.find(key);
    if (it == e.end()) return true;
    if (!it->is_number_integer()) { why = std::string(key) + " is not an integer"; return false; }
    // Read as 64 bits first, so that 2147483648 is reported as out of range instead of wrapping to
    // a negative int32.
    auto v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) { why = std::string(key) + " is out of range"; return false; }
    out = int32_t(v);
    return true;
}

pw::Result<json> ParseList(std::string_view text, std::string_view source) {
    // Parsing with exceptions off: bad text comes back as a discarded value, which the next line
    // turns into an error.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return pw::fail(source, ": not valid JSON");
    auto it = j.find("Llist");
    if (!j.is_object() || it == j.end() || !it->is_array()) return pw::fail(source, ": no Llist array");
    return *it;
}

// Builds the typed list for both editors' data. The shared fields sCode and iNumber are read here,
// and fill reads the fields that only this Entry type has. The first faulty entry fails the whole
// list, with a message such as "Data/AvatarB: entry 3: no sCode text".
template <typename Entry, typename Fill>
pw::Result<std::vector<Entry>> Entries(const json& list, std::string_view source, Fill fill) {
    std::vector<Entry> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        // Doubles as the verdict: it stays empty while the entry is good, and any text in it ends
        // the load below.
        std::string why;
        Entry c;
        if (!e.is_object()) why = "not an object";
        else if (auto s = e.find("sCode"); s == e.end() || !s->is_string()) why = "no sCode text";
        else {
            c.sCode = s->get<std::string>();
            // The && skips fill once iNumber has failed, so the first message is kept. The result
            // itself is not needed, because why carries it.
            Int(e, "iNumber", c.iNumber, why) && fill(e, c, why);
        }
        if (!why.empty()) return pw::fail(source, ": entry ", std::to_string(i), ": ", why);
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

pw::Result<AvatarData> ParseAvatarData(std::string_view text, std::string_view source) {
    auto list = ParseList(text, source);
    if (!list) return pw::Error{list.error()};
    // The chain stops at the first bad field, so why names that one. A missing position is no
    // fault and stays 0.
    auto entries = Entries<AvatarData::Contents>(*list, source, [](const json& e, AvatarData::Contents& c, std::string& why) {
        return Int(e, "iXPosition", c.iXPosition, why) && Int(e, "iYPosition", c.iYPosition, why);
    });
    if (!entries) return pw::Error{entries.error()};
    return AvatarData{std::move(*entries)};
}

pw::Result<SceneData> ParseSceneData(std::string_view text, std::string_view source) {
    auto list = ParseList(text, source);
    if (!list) return pw::Error{list.error()};
    auto entries = Entries<SceneData::Contents>(*list, source, [](const json& e, SceneData::Contents& c, std::string& why) {
        // Sizes, collider and offsets are optional in the same way: an entry with only a code
        // loads with zeros throughout.
        return Int(e, "iWidth", c.iWidth, why) && Int(e, "iHeight", c.iHeight, why) &&
               Int(e, "iWidthCollider", c.iWidthCollider, why) && Int(e, "iHeightCollider", c.iHeightCollider, why) &&
               Int(e, "iOffsetX", c.iOffsetX, why) && Int(e, "iOffsetY", c.iOffsetY, why) &&
               Int(e, "iXPosition", c.iXPosition, why) && Int(e, "iYPosition", c.iYPosition, why);
    });
    if (!entries) return pw::Error{entries.error()};
    return SceneData{std::move(*entries)};
}

namespace {
// The int array under `key` of an object, each value within [low, high]; `what` names a value in
// the message ("a count").
pw::Result<std::vector<int32_t>> IntArray(std::string_view text, std::string_view source, const char* key,
                                          int64_t low, int64_t high, const char* what) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return pw::fail(source, ": not valid JSON");
    // The type is tested before the lookup, so a text holding a bare array or number ends in the
    // "no array" error.
    auto it = j.is_object() ? j.find(key) : j.end();
    if (!j.is_object() || it == j.end() || !it->is_array()) return pw::fail(source, ": no ", key, " array");
    std::vector<int32_t> out;
    for (auto& v : *it) {
        // The integer test comes first because get is only meaningful on a number. One bad value
        // refuses the whole array, since dropping it would shift the index of those after it.
        if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high)
            return pw::fail(source, ": ", key, " holds something other than ", what);
        out.push_back(int32_t(v.get<int64_t>()));
    }
    return out;
}
} // namespace

pw::Result<CategoryItemCount> ParseCategoryItemCount(std::string_view text, std::string_view source) {
    // The lower bound refuses negative counts, which callers turn into sizes. An empty array
    // passes, so the number of categories is for the caller to check.
    auto counts = IntArray(text, source, "iItemCount", 0, INT32_MAX, "a count");
    if (!counts) return pw::Error{counts.error()};
    return CategoryItemCount{std::move(*counts)};
}

pw::Result<StickerLanguages> ParseStickerLanguages(std::string_view text, std::string_view source) {
    // Both ends are included: 0 and 11 pass, 12 fails the whole table.
    auto languages = IntArray(text, source, "iLanguage", 0, 11, "a language index 0 to 11");
    if (!languages) return pw::Error{languages.error()};
    return StickerLanguages{std::move(*languages)};
}

// With the table {0, 3, 0}, count 4 and language 3, the order is 1, 0, 2, 3; for language 0 it is
// 0, 2, 3, 1, as entry 3 lies past the table and counts as 0. Table entries beyond count are
// ignored.
std::vector<int> ButtonOrderForLanguage(const StickerLanguages& table, int count, int language) {
    std::vector<int> order;
    auto of = [&](int i) { return std::size_t(i) < table.iLanguage.size() ? table.iLanguage[std::size_t(i)] : 0; };
    // Two passes over the same range put each index into exactly one group and keep the list order
    // within it.
    for (int i = 0; i < count; ++i)
        if (of(i) == language) order.push_back(i);
    for (int i = 0; i < count; ++i)
        if (of(i) != language) order.push_back(i);
    return order;
}

pw::Result<AvatarData> LoadAvatarData(pw::Resources& res, std::string_view path) {
    auto text = res.text(path);
    if (!text) return pw::Error{text.error()};
    // The path doubles as the source name, so a parse error says which asset is at fault.
    return ParseAvatarData(*text, path);
}

pw::Result<SceneData> LoadSceneData(pw::Resources& res, std::string_view path) {
    auto text = res.text(path);
    if (!text) return pw::Error{text.error()};
    return ParseSceneData(*text, path);
}

pw::Result<CategoryItemCount> LoadCategoryItemCount(pw::Resources& res, std::string_view path) {
    auto text = res.text(path);
    if (!text) return pw::Error{text.error()};
    return ParseCategoryItemCount(*text, path);
}

pw::Result<StickerLanguages> LoadStickerLanguages(pw::Resources& res) {
    auto text = res.text(kStickerLanguagePath);
    if (!text) return pw::Error{text.error()};
    return ParseStickerLanguages(*text, kStickerLanguagePath);
}

pw::Result<std::vector<AvatarData>> LoadAvatarLists(pw::Resources& res) {
    std::vector<AvatarData> lists;
    for (int i = 0; i < kAvatarCategoryCount; ++i) {
        // The position in the result is the category, so one list that fails ends the load;
        // skipping it would move all later categories down by one.
        auto l = LoadAvatarData(res, AvatarDataPath(char('A' + i)));
        if (!l) return pw::Error{l.error()};
        lists.push_back(std::move(*l));
    }
    return lists;
}

pw::Result<std::vector<SceneData>> LoadSceneLists(pw::Resources& res) {
    std::vector<SceneData> lists;
    for (int i = 0; i < kSceneCategoryCount; ++i) {
        // Scene letters start at B: index 0 is B and index 4 is F.
        auto l = LoadSceneData(res, SceneDataPath(char('B' + i)));
        if (!l) return pw::Error{l.error()};
        lists.push_back(std::move(*l));
    }
    return lists;
}

int AvatarEntryByCode(const AvatarData& list, std::string_view code) {
    int i = FindEntryByCode(list.Llist, code);
    // An unknown code and a match at the front both give 0, so the caller cannot tell them apart.
    // An empty list gives 0 as well, so check that it has entries before indexing.
    return i < 0 ? 0 : i;
}
