// SPDX-License-Identifier: MIT
#pragma once
// Sprite atlases over pages loaded when needed. An atlas keeps its index only; its sprites are
// made when asked for, over page textures that live as long as a sprite (or a screen holding its
// pages) uses them, so a page nothing uses is freed. The index says which pages each screen uses,
// so the screen manager can decode a screen's pages ahead and hold them while it is shown.

#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/picture_meta.h"
#include "platform/image/png_codec.h"
#include "platform/node/sprite.h"

namespace pw {

/// Makes textures from picture files on the main thread, taking the pixels that worker threads
/// decoded ahead. A file whose texture is still alive is not loaded twice. Shared by the resources
/// and their atlases, so an atlas outliving its resources still loads its pages.
class TextureSource : public std::enable_shared_from_this<TextureSource> {
public:
    /// The texture of a PNG file named `path` in logs; null (logged) when it cannot be read.
    std::shared_ptr<Texture> load(const std::filesystem::path& file, const std::string& path);
    /// The same, decoded only when first drawn (`size` is its header's), unless it is alive. A
    /// decode of the file running on a worker (a prefetch) is kept for that first drawing, which
    /// finds it through this source while a shared_ptr holds it (as the resources do).
    std::shared_ptr<Texture> loadWhenDrawn(const std::filesystem::path& file, const std::string& path, PngSize size);
    /// Frees the decodes kept for first drawings that have not come: those pictures are decoded
    /// when drawn after all.
    void dropDecodesAhead() { m_ahead.clear(); }
    /// Keeps a running decode of the file for that texture's first drawing, as loadWhenDrawn does
    /// (for a texture alive already).
    void keepDecodeFor(const Texture& t, const std::filesystem::path& file);
    std::size_t decodesAheadCount() const { return m_ahead.size(); }
    /// The file's texture when one is alive, else null.
    std::shared_ptr<Texture> alive(const std::filesystem::path& file) const;
    /// Starts decoding the file on a worker thread, unless it is decoded, being decoded, or missing.
    void prefetch(const std::filesystem::path& file);
    std::size_t decodingCount() const { return m_decoding.size(); }
    /// A texture of its own over pixels made at run time.
    std::shared_ptr<Texture> adopt(Image image, std::string path);

    /// The screen being shown, for telling which atlas pages are loaded against its page list.
    const std::string& screen() const { return m_screen; }
    void setScreen(std::string screen) { m_screen = std::move(screen); }

private:
    std::uint64_t m_nextId = 1;
    std::map<std::filesystem::path, std::future<Result<Image>>> m_decoding;
    std::map<std::filesystem::path, std::weak_ptr<Texture>> m_alive;
    std::optional<std::future<Result<Image>>> takeDecodeAhead(std::uint64_t textureId, const std::filesystem::path& file);
    std::map<std::uint64_t, std::future<Result<Image>>> m_ahead;   // by texture id
    std::string m_screen;
};

/// A sprite atlas: named sprites on one or more pages.
class Atlas {
public:
    Atlas(std::string path, std::filesystem::path dir, AtlasIndex index, std::shared_ptr<TextureSource> source);

    const std::string& path() const { return m_path; }
    /// The sprite of that name, its page loaded if needed; null when the atlas has none. A page
    /// loaded here that the shown screen's page list lacks is logged, so the list can be mended.
    SpriteRef sprite(std::string_view name) const;
    bool contains(std::string_view name) const { return m_index.find(name) != nullptr; }
    /// Every sprite name, sorted.
    std::vector<std::string> names() const;
    std::size_t pageCount() const { return m_index.pages.size(); }
    bool pageLoaded(std::size_t page) const;

    /// The page files a screen uses: those its index lists, or every page when the index names no
    /// screens (a one-page atlas) or no screen is given; none for a screen a paged index does not list.
    std::vector<std::filesystem::path> screenPageFiles(std::string_view screen) const;
    /// The page file that sprite sits on; none when the atlas has no such sprite.
    std::optional<std::filesystem::path> spritePageFile(std::string_view name) const;
    /// Loads those pages; holding the result keeps them alive.
    std::vector<std::shared_ptr<Texture>> holdScreenPages(std::string_view screen) const;

private:
    std::shared_ptr<Texture> page(int number, std::string_view forSprite) const;
    std::vector<int> screenPageNumbers(std::string_view screen) const;

    std::string m_path;
    std::filesystem::path m_dir;
    AtlasIndex m_index;
    std::shared_ptr<TextureSource> m_source;
    // Sprites made so far, kept while something uses them so a name gives the same sprite.
    mutable std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> m_sprites;
};
using AtlasRef = std::shared_ptr<const Atlas>;

} // namespace pw
