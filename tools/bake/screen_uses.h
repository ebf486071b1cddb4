// SPDX-License-Identifier: MIT
#pragma once
// Which screens use which sprites of an atlas, so a paged atlas can put the sprites of one set of
// screens together. Two sources: the screen layouts ("Atlas/UI:066" strings, following the
// templates they name), and an authored table beside the atlas ("Atlas/UI.uses.json") for the
// sprites the game sets from code and the templates it places from code:
//
//     {"screens": {"*":       {"sprites": ["Backdrop", "Close"]},
//                  "02.Main": {"templates": ["Prefab/StoreNotice"], "sprites": ["088", "148"]}}}
//
// "*" is every screen. A misspelt key, screen, template or sprite is an error, so the table
// cannot drift from the game unnoticed.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/result.h"

namespace pw::bake {

using SpriteScreens = std::map<std::string, std::set<std::string>>;   // sprite -> screens using it

/// The layouts folder: screens are its top-level "*.json" files ("02.Main"), templates the files
/// below it ("Prefab/Sounds").
class LayoutUses {
public:
    static Result<LayoutUses> read(const std::filesystem::path& layouts);

    const std::vector<std::string>& screens() const { return m_screens; }
    /// Every layout file read, for the bake's staleness check.
    const std::vector<std::filesystem::path>& files() const { return m_files; }
    /// Sprites of `atlas` ("Atlas/UI") named by each screen's layout and the templates it names,
    /// plus what the table at `table` adds; `known` are the atlas's sprite names.
    Result<SpriteScreens> spritesOf(const std::string& atlas, const std::filesystem::path& table,
                                    const std::set<std::string>& known) const;

private:
    Status addTable(const std::filesystem::path& table, const std::set<std::string>& known, const std::string& atlas,
                    SpriteScreens& out) const;
    void addTemplate(const std::string& screen, const std::string& name, const std::string& atlas,
                     SpriteScreens& out, std::set<std::string>& seen) const;
    void walk(const std::string& screen, const nlohmann::json& node, const std::string& atlas, SpriteScreens& out,
              std::set<std::string>& seen) const;

    std::vector<std::string> m_screens;
    std::vector<std::filesystem::path> m_files;
    std::map<std::string, nlohmann::json> m_layouts;   // "02.Main", "Prefab/Sounds" -> parsed file
};

} // namespace pw::bake
