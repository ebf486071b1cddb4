// SPDX-License-Identifier: MIT
#pragma once
// Resources by path, as the game names them ("UI/Background", "Atlas/UI", "ImagesAni/B/B0051",
// "Data/AvatarA", "Music/Main"): found in the baked resource tree, loaded once, shared, and
// released by unloadUnused() once nothing holds them.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/picture_meta.h"
#include "platform/node/sprite.h"
#include "platform/screen/atlas.h"

namespace pw {

class Resources {
public:
    explicit Resources(std::filesystem::path root);
    const std::filesystem::path& root() const { return m_root; }

    /// A picture resource, or a sprite of an atlas written "Atlas/UI:066"; null when it does not exist.
    SpriteRef picture(std::string_view path);
    /// The same, but a picture resource of its own (not an atlas sprite) not decoded yet is decoded
    /// only when first drawn: for nodes built hidden, most of which a player never sees.
    SpriteRef pictureWhenDrawn(std::string_view path);
    bool pictureExists(std::string_view path) const;
    AtlasRef atlas(std::string_view path);
    AnimationRef animation(std::string_view path);
    /// Text of a data resource ("Data/AvatarA" reads Data/AvatarA.json).
    Result<std::string> text(std::string_view path) const;
    /// The file of a sound resource (tries .ogg, then .wav); empty when there is none.
    std::filesystem::path soundFile(std::string_view path) const;
    /// The file of a layout or template ("02.Main", "Prefab/Image_Etc").
    std::filesystem::path layoutFile(std::string_view name) const;

    /// A document parsed from a data resource once and kept for the life of these resources
    /// (the message table): `parse` runs on the first request for that path and type only.
    template <typename T, typename Parse>
    const T& parsed(std::string_view path, Parse&& parse) {
        auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        auto it = m_parsed.find(key);
        if (it == m_parsed.end()) it = m_parsed.emplace(std::move(key), std::make_shared<const T>(parse(*this))).first;
        return *static_cast<const T*>(it->second.get());
    }

    /// A sprite over a picture made at run time (a slot thumbnail, say): a new texture of its own,
    /// showing the region (x, y, w, h) of `image` (rows from the top), not cached.
    SpriteRef spriteFromImage(Image image, std::string name, Rect region, float pixelsPerUnit);

    /// Starts decoding a picture ("UI/Background") or an atlas ("Atlas/UI", "Atlas/UI:066") on a
    /// worker thread, so that asking for it later finds its pixels ready (or waits for the rest).
    /// For an atlas, only the pages `screen` uses (every page when no screen is given); for an
    /// atlas sprite named without a screen, its own page. Does nothing for what is loaded, being
    /// decoded, or missing.
    void prefetch(std::string_view path, std::string_view screen = {});
    std::size_t decodingCount() const { return m_textures->decodingCount(); }

    /// Loads the pages of each atlas named (as "Atlas/UI" or "Atlas/UI:066") that `screen` uses;
    /// holding the result keeps those pages loaded.
    std::vector<std::shared_ptr<Texture>> holdScreenPages(std::string_view screen, const std::vector<std::string>& atlases);
    /// Pictures of hidden nodes decoded ahead (by a screen's load) and not drawn yet are freed;
    /// they decode when first drawn after all.
    void dropDecodesAhead() { m_textures->dropDecodesAhead(); }
    std::size_t decodesAheadCount() const { return m_textures->decodesAheadCount(); }
    /// The screen being shown: an atlas page loaded outside that screen's page list is logged.
    void setShownScreen(std::string screen) { m_textures->setScreen(std::move(screen)); }

    /// Drops every cached resource that nothing outside the cache holds any more, except the
    /// pictures held most recently, up to kKeptPictureBytes of pixels: a screen shown again (the
    /// scene editor's strip of girls after the avatar editor) finds its drawings decoded. With
    /// `leavingForGood`, the pictures held since the last sweep (the screen being left, which is
    /// not coming back) are dropped too instead of filling that budget.
    std::size_t unloadUnused(bool leavingForGood = false);
    static constexpr std::size_t kKeptPictureBytes = 16u << 20;
    std::size_t loadedCount() const { return m_pictures.size() + m_atlases.size() + m_animations.size(); }

private:
    SpriteRef ownPicture(std::string_view path, bool whenDrawn);
    std::optional<AtlasIndex> readAtlasIndex(std::string_view path) const;
    float pixelsPerUnitFor(std::string_view path) const;

    std::filesystem::path m_root;
    PictureDensity m_density;
    struct PictureEntry {
        SpriteRef sprite;
        std::uint64_t lastHeld = 0;   // the last sweep that found it held
    };
    std::map<std::string, PictureEntry, std::less<>> m_pictures;
    std::uint64_t m_sweeps = 0;
    std::map<std::string, AtlasRef, std::less<>> m_atlases;
    std::map<std::string, AnimationRef, std::less<>> m_animations;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> m_parsed;
    std::shared_ptr<TextureSource> m_textures = std::make_shared<TextureSource>();
};

/// Where the baked resources are: $POMWICK_RES; else, beside the executable's folder,
/// ../share/pomwick (installed) or ../res (the build folder); else `builtIn`.
std::filesystem::path defaultResourceRoot(const char* builtIn);
/// The same search from a given executable folder (empty: skip it).
std::filesystem::path findResourceRoot(const std::filesystem::path& exeDir, const char* builtIn);
/// The folder of the running executable, or empty when the system does not say.
std::filesystem::path executableDir();

} // namespace pw
