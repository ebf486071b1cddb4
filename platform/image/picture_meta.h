// SPDX-License-Identifier: MIT
#pragma once
// The small JSON files the content bake writes beside the pictures and the resource loader reads:
// atlas indexes ("N.atlas.json") and the picture density table ("pictures.json"). Both sides use
// these functions, so the format lives in one place.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/result.h"

namespace pw {

/// One named picture inside an atlas page, in pixels from the page's top-left.
struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    int page = 0;   // index into AtlasIndex::pages
};

/// One page:  {"image": "N.png", "pixelsPerUnit": 150, "sprites": {"name": {"x":..,"y":..,"w":..,"h":..}}}
/// Paged:     {"pages": ["N-0.png", ...], "pixelsPerUnit": 1.5, "screens": {"02.Main": [0, 2], ...},
///             "sprites": {"name": {"page": 0, "x":..,"y":..,"w":..,"h":..}}}
/// "screens" lists, for each screen, the pages holding the sprites it uses.
struct AtlasIndex {
    std::vector<std::string> pages;    // file names of the atlas pictures, beside the index
    float pixelsPerUnit = 1;           // pixels per layout unit of every sprite
    std::vector<AtlasSprite> sprites;  // sorted by name
    std::vector<std::pair<std::string, std::vector<int>>> screens;   // sorted by screen; empty: not known

    /// The sprite of that name, or nullptr.
    const AtlasSprite* find(std::string_view name) const;
    /// The pages a screen uses, or nullptr when the index does not list that screen.
    const std::vector<int>* screenPages(std::string_view screen) const;
};

/// {"density": 1.5, "pixelsPerUnit": {"": 1.5, "Images/Avatar/": 150}}: pixels per layout unit by
/// resource folder prefix.
struct PictureDensity {
    float density = 1;   // output pixels per layout unit the content was baked at
    std::vector<std::pair<std::string, float>> pixelsPerUnit;   // prefix -> ppu, sorted by prefix

    /// ppu of the longest prefix of resourcePath ("Images/Avatar/A001.png"); density if none matches.
    float pixelsPerUnitFor(std::string_view resourcePath) const;
};

/// Parses and checks an atlas index (types, non-negative rectangles, positive ppu, pages that exist).
/// A one-page index with no screens is written in the one-page form.
Result<AtlasIndex> parseAtlasIndex(std::string_view json);
std::string atlasIndexToJson(const AtlasIndex& index);

/// Parses and checks a density table (positive values).
Result<PictureDensity> parsePictureDensity(std::string_view json);
std::string pictureDensityToJson(const PictureDensity& table);

} // namespace pw
