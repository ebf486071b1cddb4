// SPDX-License-Identifier: MIT
#include "tools/bake/screen_uses.h"

#include <algorithm>

#include "platform/image/file_bytes.h"

namespace pw::bake {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Parses without exceptions, so malformed text and a top level that is not an object give the same
// error, naming the file.
Result<Json> readJson(const fs::path& file) {
    auto bytes = readFileBytes(file);
    if (!bytes) return fail(bytes.error());
    Json json = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail(file.string(), ": not a JSON object");
    return json;
}

// "02.Main" for layouts/02.Main.json, "Prefab/Sounds" for layouts/Prefab/Sounds.json.
std::string layoutName(const fs::path& file, const fs::path& root) {
    // generic_string() writes '/' on every platform, and read() and walk() look for it to tell
    // templates from screens. The 5 characters cut off are ".json", which read() has already
    // required.
    std::string rel = file.lexically_relative(root).generic_string();
    return rel.substr(0, rel.size() - 5);
}

// A missing key gives an empty list, so a table entry may leave out "sprites" or "templates"; a
// value of the wrong type is an error.
Result<std::vector<std::string>> stringList(const Json& object, const char* key, const std::string& where) {
    std::vector<std::string> out;
    auto it = object.find(key);
    if (it == object.end()) return out;
    if (!it->is_array()) return fail(where, ": \"", key, "\" must be a list of names");
    for (const Json& e : *it) {
        if (!e.is_string()) return fail(where, ": \"", key, "\" must be a list of names");
        out.push_back(e.get<std::string>());
    }
    return out;
}

} // namespace

// Loads every .json file below the folder into m_layouts, screens and templates alike, so that
// spritesOf() can later follow names without touching the disk. The first file that cannot be
// parsed fails the whole read.
Result<LayoutUses> LayoutUses::read(const fs::path& layouts) {
    LayoutUses uses;
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(layouts, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) return fail(layouts.string(), ": ", ec.message());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        auto json = readJson(file);
        if (!json) return fail(json.error());
        std::string name = layoutName(file, layouts);
        // No '/' means the file lies directly in the folder and is a screen. The others are
        // reached only when something names them.
        if (name.find('/') == std::string::npos) uses.m_screens.push_back(name);
        // A layout file is {"root": {...}}; a template may stand alone.
        uses.m_layouts.emplace(name, json->contains("root") ? (*json)["root"] : std::move(*json));
        uses.m_files.push_back(fs::absolute(file));
    }
    // A folder holding only templates fails as well, since no screen could use them.
    if (uses.m_screens.empty()) return fail(layouts.string(), ": no screen layouts");
    return uses;
}

// Searches all values of the tree whatever key they stand under; keys, numbers, booleans and nulls
// are ignored. For the atlas "Atlas/UI", the string "Atlas/UI:066" adds the screen to out["066"],
// while "Atlas/UI2:066" does not match because the character after the atlas name is not ':'.
void LayoutUses::walk(const std::string& screen, const Json& node, const std::string& atlas, SpriteScreens& out,
                      std::set<std::string>& seen) const {
    if (node.is_array()) {
        for (const Json& e : node) walk(screen, e, atlas, out, seen);
    } else if (node.is_object()) {
        for (const auto& [key, value] : node.items()) walk(screen, value, atlas, out, seen);
    } else if (node.is_string()) {
        // Sprites are written "Atlas/UI:066"; templates ("prefab", list "cell"s) by their name.
        const std::string& text = node.get_ref<const std::string&>();
        // The length test comes first so that text[atlas.size()] exists and the sprite name is not
        // empty: "Atlas/UI:" has 9 characters, which is not more than 8 + 1.
        if (text.size() > atlas.size() + 1 && text.starts_with(atlas) && text[atlas.size()] == ':')
            out[text.substr(atlas.size() + 1)].insert(screen);
        else if (text.find('/') != std::string::npos && m_layouts.contains(text))
            addTemplate(screen, text, atlas, out, seen);
    }
}

// name must be a key of m_layouts, or at() throws; both callers check that. It goes into seen
// before the walk, so templates that name each other in a circle still come to an end.
void LayoutUses::addTemplate(const std::string& screen, const std::string& name, const std::string& atlas,
                             SpriteScreens& out, std::set<std::string>& seen) const {
    if (!seen.insert(name).second) return;   // each template once per screen; templates may nest
    walk(screen, m_layouts.at(name), atlas, out, seen);
}

Result<SpriteScreens> LayoutUses::spritesOf(const std::string& atlas, const fs::path& table,
                                            const std::set<std::string>& known) const {
    SpriteScreens out;
    for (const std::string& screen : m_screens) {
        // Fresh for each screen: a template shared by two screens has to be walked for both, or
        // its sprites would be credited to the first one only.
        std::set<std::string> seen;
        walk(screen, m_layouts.at(screen), atlas, out, seen);
    }
    // An empty path means there is no table, and the layouts alone decide.
    if (!table.empty())
        if (Status s = addTable(table, known, atlas, out); !s) return fail(s.error());
    // A layout naming a sprite the atlas lacks is the layout check's business; it places nothing.
    std::erase_if(out, [&](const auto& entry) { return !known.contains(entry.first); });
    return out;
}

// Adds to what the layouts gave and takes nothing away. An entry's names are all checked before it
// is applied, but entries applied earlier stay in out on failure; spritesOf() then returns the
// error and drops out.
Status LayoutUses::addTable(const fs::path& table, const std::set<std::string>& known, const std::string& atlas,
                            SpriteScreens& out) const {

    auto json = readJson(table);
    if (!json) return fail(json.error());
    const std::string where = table.string();
    // "about" may hold any value; it is accepted here and not read.
    for (const auto& [key, value] : json->items())
        if (key != "screens" && key != "about")
            return fail(where, ": unknown key \"", key, "\" (the keys are \"screens\" and \"about\")");
    auto screens = json->find("screens");
    if (screens == json->end() || !screens->is_object()) return fail(where, ": \"screens\" must be an object");
    for (const auto& [screen, entry] : screens->items()) {
        const bool every = screen == "*";
        if (!every && !std::binary_search(m_screens.begin(), m_screens.end(), screen))
            return fail(where, ": no screen layout \"", screen, "\"");
        if (!entry.is_object()) return fail(where, ": screen \"", screen, "\" must be an object");
        for (const auto& [key, value] : entry.items())
            if (key != "sprites" && key != "templates")
                return fail(where, ": screen \"", screen, "\": unknown key \"", key,
                            "\" (the keys are \"sprites\" and \"templates\")");
        auto sprites = stringList(entry, "sprites", where);
        if (!sprites) return fail(sprites.error());
        auto templates = stringList(entry, "templates", where);
        if (!templates) return fail(templates.error());
        for (const std::string& name : *templates)
            if (!m_layouts.contains(name)) return fail(where, ": no template \"", name, "\"");
        for (const std::string& name : *sprites)
            if (!known.contains(name)) return fail(where, ": the atlas has no sprite \"", name, "\"");
        // "*" stands for the full screen list: with screens "01" and "02", a sprite listed under
        // "*" is recorded for both.
        const std::vector<std::string> targets = every ? m_screens : std::vector<std::string>{screen};
        for (const std::string& target : targets) {
            for (const std::string& name : *sprites) out[name].insert(target);
            // Shared by the entry's templates for one target, so a template listed twice or nested
            // in another is walked once. One that the layout also names is walked again, which
            // changes nothing because the screens are kept in sets.
            std::set<std::string> seen;
            for (const std::string& name : *templates) addTemplate(target, name, atlas, out, seen);
        }
    }
    return {};
}

} // namespace pw::bake
