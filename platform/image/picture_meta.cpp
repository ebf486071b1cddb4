// SPDX-License-Identifier: MIT
#include "platform/image/picture_meta.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace pw {
namespace {

using Json = nlohmann::json;

// Shared entry for both parsers; `what` names the kind of file at the front of each message.
Result<Json> parseObject(std::string_view text, const char* what) {
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before anything else is asked of it.
    Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return fail(what, ": not valid JSON");
    if (!json.is_object()) return fail(what, ": expected an object");
    return json;
}

// The type test guards the get, which would throw on a string or an object. Integers pass as well
// as fractions.
bool positiveNumber(const Json& j) { return j.is_number() && j.get<double>() > 0; }

// Accepts whole numbers from 0 to 1048576 and leaves `out` untouched on failure. A value written
// as 4.0 is refused, since it parses as a float.
bool readInt(const Json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return false;
    auto v = it->get<long long>();
    if (v < 0 || v > 1 << 20) return false;
    out = int(v);
    return true;
}

// A float as the double of its shortest decimal form, so 1.1f is written "1.1", not 1.100000023841858.
double tidy(float f) {
    // One byte is held back from to_chars, which writes no terminator, so that the zero strtod
    // needs has room.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf - 1, f).ptr;
    *end = 0;
    return std::strtod(buf, nullptr);
}

} // namespace

// Binary search, so sprites must be sorted by name; an index filled by hand has to keep that
// order. The pointer refers into the vector and dies when sprites is changed or destroyed.
const AtlasSprite* AtlasIndex::find(std::string_view name) const {
    auto it = std::lower_bound(sprites.begin(), sprites.end(), name,
                               [](const AtlasSprite& s, std::string_view n) { return s.name < n; });
    // lower_bound gives the first name not less than the one sought, which may be a different
    // name, hence the equality test.
    return it != sprites.end() && it->name == name ? &*it : nullptr;
}

// Checks every entry and keeps the longest match. With "Images/" at 2 and "Images/Avatar/" at 150,
// "Images/Avatar/A001.png" gets 150 and "Images/Bg.png" gets 2.
float PictureDensity::pixelsPerUnitFor(std::string_view resourcePath) const {
    const std::pair<std::string, float>* best = nullptr;
    for (const auto& entry : pixelsPerUnit)
        if (resourcePath.starts_with(entry.first) && (!best || entry.first.size() > best->first.size()))
            best = &entry;
    return best ? best->second : density;
}

// Relies on screens being sorted, as find does on sprites. A screen listed with no pages yields a
// pointer to an empty list, which differs from nullptr.
const std::vector<int>* AtlasIndex::screenPages(std::string_view screen) const {
    auto it = std::lower_bound(screens.begin(), screens.end(), screen,
                               [](const auto& entry, std::string_view s) { return entry.first < s; });
    return it != screens.end() && it->first == screen ? &it->second : nullptr;
}

namespace {

// Accepts 0 up to pages - 1: with 3 pages, 2 passes and 3 fails. `out` keeps its value on failure,
// and the type is tested first because get would throw on a non-number.
bool pageNumber(const Json& j, std::size_t pages, int& out) {
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() >= (long long)pages) return false;
    out = int(j.get<long long>());
    return true;
}

// Fills index.pages, against whose size sprite and screen page numbers are checked, so it must run
// before either is read.
Status readPages(const Json& json, AtlasIndex& index) {
    auto image = json.find("image");
    auto pages = json.find("pages");
    // "image" counts only when "pages" is absent; if both are present, "pages" is used and "image"
    // is ignored.
    if (image != json.end() && pages == json.end()) {
        if (!image->is_string() || image->get<std::string>().empty())
            return fail("atlas index: \"image\" must be a file name");
        index.pages = {image->get<std::string>()};
        return {};
    }
    if (pages == json.end() || !pages->is_array() || pages->empty())
        return fail("atlas index: needs \"image\" or a non-empty \"pages\" list");
    for (const Json& page : *pages) {
        if (!page.is_string() || page.get<std::string>().empty())
            return fail("atlas index: every page must be a file name");
        index.pages.push_back(page.get<std::string>());
    }
    return {};
}

// A missing "screens" key is valid and leaves the list empty, which the index defines as not
// known.
Status readScreens(const Json& json, AtlasIndex& index) {
    auto screens = json.find("screens");
    if (screens == json.end()) return {};
    if (!screens->is_object()) return fail("atlas index: \"screens\" must be an object");
    for (const auto& [screen, list] : screens->items()) {
        if (!list.is_array()) return fail("atlas index: pages of screen \"", screen, "\" must be a list");
        std::vector<int> pages;
        for (const Json& p : list) {
            int page = 0;
            if (!pageNumber(p, index.pages.size(), page))
                return fail("atlas index: screen \"", screen, "\" names a page that does not exist");
            pages.push_back(page);
        }
        index.screens.emplace_back(screen, std::move(pages));   // object keys arrive sorted
    }
    return {};
}

} // namespace

Result<AtlasIndex> parseAtlasIndex(std::string_view text) {
    auto json = parseObject(text, "atlas index");
    if (!json) return fail(json.error());
    AtlasIndex index;
    // Pages come first: with index.pages still empty, every page number below would be refused.
    if (Status s = readPages(*json, index); !s) return fail(s.error());
    auto ppu = json->find("pixelsPerUnit");
    if (ppu == json->end() || !positiveNumber(*ppu)) return fail("atlas index: \"pixelsPerUnit\" must be positive");
    index.pixelsPerUnit = ppu->get<float>();
    auto sprites = json->find("sprites");
    if (sprites == json->end() || !sprites->is_object()) return fail("atlas index: \"sprites\" must be an object");
    for (const auto& [name, rect] : sprites->items()) {
        // The page stays 0 unless the entry names one, which is how sprites of the one-page form
        // end up on the only page.
        AtlasSprite s{name};
        // readInt lets 0 through, which suits x and y, so empty widths and heights are refused
        // separately.
        if (!rect.is_object() || !readInt(rect, "x", s.x) || !readInt(rect, "y", s.y) || !readInt(rect, "w", s.w) ||
            !readInt(rect, "h", s.h) || s.w == 0 || s.h == 0)
            return fail("atlas index: sprite \"", name, "\" needs integer x, y and positive w, h");
        // Leaving "page" out is fine, but a value that is present must be valid; it does not fall
        // back to 0.
        if (auto page = rect.find("page"); page != rect.end() && !pageNumber(*page, index.pages.size(), s.page))
            return fail("atlas index: sprite \"", name, "\" is on a page that does not exist");
        index.sprites.push_back(std::move(s));
    }
    // nlohmann's object keeps keys sorted, so sprites arrive in name order already.
    if (Status s = readScreens(*json, index); !s) return fail(s.error());
    return index;
}

std::string atlasIndexToJson(const AtlasIndex& index) {
    // The one-page form has no place for screens, so a single page with screens is written in the
    // paged form to keep them.
    const bool onePage = index.pages.size() == 1 && index.screens.empty();
    Json sprites = Json::object();
    for (const AtlasSprite& s : index.sprites) {
        Json rect = {{"x", s.x}, {"y", s.y}, {"w", s.w}, {"h", s.h}};
        if (!onePage) rect["page"] = s.page;
        // Keyed by name, so of two sprites with the same name only the later one is written, and
        // the output is sorted whatever the vector's order.
        sprites[s.name] = std::move(rect);
    }
    // The ratio goes through tidy because JSON numbers are held as doubles, which would show the
    // float's rounding digits.
    Json json = {{"pixelsPerUnit", tidy(index.pixelsPerUnit)}, {"sprites", std::move(sprites)}};
    if (onePage) {
        json["image"] = index.pages.front();
    } else {
        json["pages"] = index.pages;
        Json screens = Json::object();
        for (const auto& [screen, pages] : index.screens) screens[screen] = pages;
        json["screens"] = std::move(screens);
    }
    return json.dump(1) + "\n";
}

// "density" is required, while the prefix table may be missing; lookups then all return the
// density.
Result<PictureDensity> parsePictureDensity(std::string_view text) {
    auto json = parseObject(text, "picture density");
    if (!json) return fail(json.error());
    PictureDensity table;
    auto density = json->find("density");
    if (density == json->end() || !positiveNumber(*density))
        return fail("picture density: \"density\" must be positive");
    table.density = density->get<float>();
    auto ppu = json->find("pixelsPerUnit");
    if (ppu != json->end()) {
        if (!ppu->is_object()) return fail("picture density: \"pixelsPerUnit\" must be an object");
        for (const auto& [prefix, value] : ppu->items()) {
            if (!positiveNumber(value))
                return fail("picture density: pixelsPerUnit of \"", prefix, "\" must be positive");
            // Items come in key order, which gives the sorting by prefix that PictureDensity
            // promises.
            table.pixelsPerUnit.emplace_back(prefix, value.get<float>());
        }
    }
    return table;
}

// Writes "pixelsPerUnit" even when it is empty, which parsePictureDensity reads back as no
// prefixes.
std::string pictureDensityToJson(const PictureDensity& table) {
    Json ppu = Json::object();
    for (const auto& [prefix, value] : table.pixelsPerUnit) ppu[prefix] = tidy(value);
    Json json = {{"density", tidy(table.density)}, {"pixelsPerUnit", std::move(ppu)}};
    return json.dump(1) + "\n";
}

} // namespace pw
