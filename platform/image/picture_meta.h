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

/// One named picture inside an atlas image, in pixels from the top-left.
struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

/// {"image": "N.png", "pixelsPerUnit": 150, "sprites": {"name": {"x":..,"y":..,"w":..,"h":..}}}
struct AtlasIndex {
    std::string image;                 // file name of the atlas picture, beside the index
    float pixelsPerUnit = 1;           // pixels per layout unit of every sprite
    std::vector<AtlasSprite> sprites;  // sorted by name

    /// The sprite of that name, or nullptr.
    const AtlasSprite* find(std::string_view name) const;
};

/// {"density": 1.5, "pixelsPerUnit": {"": 1.5, "Images/Avatar/": 150}}: pixels per layout unit by
/// resource folder prefix.
struct PictureDensity {
    float density = 1;   // output pixels per layout unit the content was baked at
    std::vector<std::pair<std::string, float>> pixelsPerUnit;   // prefix -> ppu, sorted by prefix

    /// ppu of the longest prefix of resourcePath ("Images/Avatar/A001.png"); density if none matches.
    float pixelsPerUnitFor(std::string_view resourcePath) const;
};

/// Parses and checks an atlas index (types, non-negative rectangles, positive ppu).
Result<AtlasIndex> parseAtlasIndex(std::string_view json);
std::string atlasIndexToJson(const AtlasIndex& index);

/// Parses and checks a density table (positive values).
Result<PictureDensity> parsePictureDensity(std::string_view json);
std::string pictureDensityToJson(const PictureDensity& table);

} // namespace pw
