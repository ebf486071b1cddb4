// SPDX-License-Identifier: MIT
#include "platform/screen/atlas.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace pw {

// Turns picture files into shared textures and atlas names into sprites, reusing what is still in
// use. Textures are remembered by file and sprites by name, both through weak pointers; a sprite
// holds its page's texture, so a page goes once its last sprite and other holders do. A prefetched
// decode starts in m_decoding, keyed by file, and is either taken by load() or moved to m_ahead,
// keyed by texture id, for the first drawing. An atlas goes from a name to its index entry, to the
// page, to TextureSource::load. The maps have no lock, so they stay on the main thread; a worker
// gets only a file path.
std::shared_ptr<Texture> TextureSource::alive(const std::filesystem::path& file) const {
    auto it = m_alive.find(file);
    return it == m_alive.end() ? nullptr : it->second.lock();
}

std::shared_ptr<Texture> TextureSource::load(const std::filesystem::path& file, const std::string& path) {
    if (auto t = alive(file)) {
        // The texture may be alive without pixels, left so by loadWhenDrawn. A caller of load()
        // gets them decoded now, or null when that fails.
        if (!t->decodeIfPending()) return nullptr;
        return t;
    }
    // Both branches below replace this, so its text never reaches the log.
    Result<Image> img = fail("not decoded");
    if (auto pending = m_decoding.find(file); pending != m_decoding.end()) {
        // Waits for the worker if it is still decoding. A future gives its result once, so the
        // entry must go with it.
        img = pending->second.get();
        m_decoding.erase(pending);
    } else {
        img = loadPngFile(file);
    }
    if (!img) {
        logWarning("picture " + path + ": " + img.error());
        return nullptr;
    }
    auto t = adopt(std::move(*img), path);
    // Dropping dead entries whenever one is added keeps the map from growing with each file ever
    // loaded.
    std::erase_if(m_alive, [](const auto& entry) { return entry.second.expired(); });
    m_alive[file] = t;
    return t;
}

std::shared_ptr<Texture> TextureSource::loadWhenDrawn(const std::filesystem::path& file, const std::string& path, PngSize size) {
    std::shared_ptr<Texture> t = alive(file);
    if (!t) {
        t = adopt(Image(), path);
        // The source is held weakly, so a texture does not keep it alive. When the source is gone,
        // or has no decode for this texture, the file is read on the spot.
        t->pending = [file, want = size, id = t->id, source = weak_from_this()]() -> Result<Image> {
            std::optional<std::future<Result<Image>>> ahead;
            if (auto s = source.lock()) ahead = s->takeDecodeAhead(id, file);
            Result<Image> img = ahead ? ahead->get() : loadPngFile(file);
            // The sprite over it was cut to the header's size.
            if (img && (img->width != want.width || img->height != want.height)) return fail(file.string(), ": size differs from its header");
            return img;
        };
        std::erase_if(m_alive, [](const auto& entry) { return entry.second.expired(); });
        m_alive[file] = t;
    }
    keepDecodeFor(*t, file);
    return t;
}

void TextureSource::keepDecodeFor(const Texture& t, const std::filesystem::path& file) {
    auto decoding = m_decoding.find(file);
    // Without a running decode there is nothing to move, and a texture that has its pixels needs
    // none.
    if (decoding == m_decoding.end() || !t.pending) return;
    m_ahead[t.id] = std::move(decoding->second);
    m_decoding.erase(decoding);
}

// Looks first among decodes set aside for this texture, then for a prefetch of its file not handed
// over yet. The future leaves its map, so it is used once.
std::optional<std::future<Result<Image>>> TextureSource::takeDecodeAhead(std::uint64_t textureId, const std::filesystem::path& file) {
    std::optional<std::future<Result<Image>>> pixels;
    if (auto it = m_ahead.find(textureId); it != m_ahead.end()) {
        pixels = std::move(it->second);
        m_ahead.erase(it);
    } else if (auto decoding = m_decoding.find(file); decoding != m_decoding.end()) {
        pixels = std::move(decoding->second);
        m_decoding.erase(decoding);
    }
    return pixels;
}

std::shared_ptr<Texture> TextureSource::adopt(Image image, std::string path) {
    auto t = std::make_shared<Texture>();
    // Ids only count up within a source, so the renderer's cache, keyed by id, cannot mistake a
    // new texture for a freed one.
    t->id = m_nextId++;
    t->path = std::move(path);
    t->image = std::move(image);
    return t;
}

void TextureSource::prefetch(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error code given, a failing existence check does not throw; the file then counts as
    // missing.
    if (m_decoding.contains(file) || !std::filesystem::exists(file, ec)) return;
    // A texture left for its first drawing is alive without pixels: its decode may come ahead.
    if (auto t = alive(file); t && (!t->pending || m_ahead.contains(t->id))) return;
    // The worker reads and decodes only; the texture is made on the main thread when asked for.
    m_decoding.emplace(file, std::async(std::launch::async, [file] { return loadPngFile(file); }));
}

Atlas::Atlas(std::string path, std::filesystem::path dir, AtlasIndex index, std::shared_ptr<TextureSource> source)
    : m_path(std::move(path)), m_dir(std::move(dir)), m_index(std::move(index)), m_source(std::move(source)) {}

std::vector<std::string> Atlas::names() const {
    std::vector<std::string> out;
    for (const AtlasSprite& s : m_index.sprites) out.push_back(s.name);
    return out;
}

bool Atlas::pageLoaded(std::size_t page) const {
    return page < m_index.pages.size() && m_source->alive(m_dir / m_index.pages[page]) != nullptr;
}

// The number indexes the page list unchecked, so it must come from this atlas's index.
std::shared_ptr<Texture> Atlas::page(int number, std::string_view forSprite) const {
    const std::filesystem::path file = m_dir / m_index.pages[std::size_t(number)];
    if (auto t = m_source->alive(file)) return t;
    // Pages come ahead with their screen; one asked for otherwise is missing from that screen's list.
    const std::string& screen = m_source->screen();
    // If the screen lists pages 0 and 2, a sprite on page 1 logs the warning and its page is
    // loaded all the same.
    if (!screen.empty() && !m_index.screens.empty()) {
        std::vector<int> listed = screenPageNumbers(screen);
        if (std::find(listed.begin(), listed.end(), number) == listed.end())
            logWarning("atlas " + m_path + ": page " + m_index.pages[std::size_t(number)] + " loaded on demand for \"" +
                       std::string(forSprite) + "\" on " + screen + " (add it to the atlas's uses table)");
    }
    return m_source->load(file, m_path);
}

SpriteRef Atlas::sprite(std::string_view name) const {
    auto made = m_sprites.find(name);
    if (made != m_sprites.end())
        if (auto s = made->second.lock()) return s;
    const AtlasSprite* entry = m_index.find(name);
    if (!entry) return nullptr;
    auto tex = page(entry->page, name);
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = entry->name;
    s->texture = std::move(tex);
    s->x = entry->x;
    s->y = entry->y;
    s->w = entry->w;
    s->h = entry->h;
    s->pixelsPerUnit = m_index.pixelsPerUnit;
    // The new sprite holds the page from here on; the map only watches it.
    std::erase_if(m_sprites, [](const auto& e) { return e.second.expired(); });
    m_sprites[entry->name] = s;
    return s;
}

std::vector<int> Atlas::screenPageNumbers(std::string_view screen) const {
    if (m_index.screens.empty() || screen.empty()) {
        std::vector<int> all(m_index.pages.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = int(i);
        return all;
    }
    const std::vector<int>* listed = m_index.screenPages(screen);
    return listed ? *listed : std::vector<int>{};
}

std::vector<std::filesystem::path> Atlas::screenPageFiles(std::string_view screen) const {
    std::vector<std::filesystem::path> out;
    for (int p : screenPageNumbers(screen)) out.push_back(m_dir / m_index.pages[std::size_t(p)]);
    return out;
}

std::optional<std::filesystem::path> Atlas::spritePageFile(std::string_view name) const {
    const AtlasSprite* entry = m_index.find(name);
    if (!entry) return std::nullopt;
    return m_dir / m_index.pages[std::size_t(entry->page)];
}

// A page that fails to load is logged by load() and left out, so the result can be shorter than
// the screen's list.
std::vector<std::shared_ptr<Texture>> Atlas::holdScreenPages(std::string_view screen) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::filesystem::path& file : screenPageFiles(screen))
        if (auto t = m_source->load(file, m_path)) out.push_back(std::move(t));
    return out;
}

} // namespace pw
