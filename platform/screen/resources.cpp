// SPDX-License-Identifier: MIT
#include "platform/screen/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/image/png_codec.h"

namespace pw {
namespace {

// Nothing is returned only when the file cannot be opened; an empty file gives an empty string, so
// callers can tell the two apart. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "UI/Background" gives "Background"; a path without a slash comes back whole.
std::string lastElement(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

// Linux keeps a link to the running program at /proc/self/exe. The error_code form reports failure
// without throwing, and the empty path it then gives makes findResourceRoot() skip its search
// beside the executable.
std::filesystem::path executableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// A non-empty environment value wins outright and, like `builtIn`, is returned without looking for
// Layouts; only the folders near the executable are tested. A null `builtIn` ends as an empty
// path.
std::filesystem::path findResourceRoot(const std::filesystem::path& exeDir, const char* builtIn) {
    if (const char* env = std::getenv("POMWICK_RES"); env && *env) return env;
    // A baked tree always has its layouts; a folder without them is not one.
    auto baked = [](const std::filesystem::path& p) {
        std::error_code ec;
        return !p.empty() && std::filesystem::is_directory(p / "Layouts", ec);
    };
    if (!exeDir.empty()) {
        // The first match wins, so an installed tree goes before a build folder. From
        // /opt/pomwick/bin the first candidate normalizes to /opt/pomwick/share/pomwick.
        for (const char* rel : {"../share/pomwick", "../res", "res"}) {
            std::filesystem::path p = (exeDir / rel).lexically_normal();
            if (baked(p)) return p;
        }
    }
    return builtIn ? builtIn : "";
}

std::filesystem::path defaultResourceRoot(const char* builtIn) { return findResourceRoot(executableDir(), builtIn); }

Resources::Resources(std::filesystem::path root) : m_root(std::move(root)) {
    // This default stands when pictures.json is absent (silently) or does not parse (with a
    // warning); a parsed file replaces the whole of m_density, this value included.
    m_density.density = 1.5f;
    if (auto j = readFile(m_root / "pictures.json")) {
        if (auto d = parsePictureDensity(*j)) m_density = std::move(*d);
        else logWarning("pictures.json: " + d.error());
    }
}

float Resources::pixelsPerUnitFor(std::string_view path) const {
    return m_density.pixelsPerUnitFor(path);
}

SpriteRef Resources::spriteFromImage(Image image, std::string name, Rect region, float pixelsPerUnit) {
    // The name is passed on before it is moved into the sprite below; swapping the two would hand
    // over a moved-from string.
    auto t = m_textures->adopt(std::move(image), name);
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The casts drop fractions, so 10.9 becomes 10.
    s->x = int(region.x);
    s->y = int(region.y);
    s->w = int(region.w);
    s->h = int(region.h);
    s->pixelsPerUnit = pixelsPerUnit;
    s->texture = std::move(t);
    return s;
}

bool Resources::pictureExists(std::string_view path) const {
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
        auto it = m_atlases.find(path.substr(0, colon));
        // An atlas already cached is asked for the sprite itself. Otherwise only the index file is
        // looked for, which keeps this check from loading anything.
        if (it != m_atlases.end()) return it->second->contains(path.substr(colon + 1));
        return std::filesystem::exists(m_root / (std::string(path.substr(0, colon)) + ".atlas.json"));
    }
    return std::filesystem::exists(m_root / (std::string(path) + ".png"));
}

SpriteRef Resources::picture(std::string_view path) { return ownPicture(path, false); }

SpriteRef Resources::pictureWhenDrawn(std::string_view path) { return ownPicture(path, true); }

// Both public picture calls end here. Successes are cached by path, while a missing or unreadable
// picture is not, so the next request looks at the disk again.
SpriteRef Resources::ownPicture(std::string_view path, bool whenDrawn) {
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
        auto a = atlas(path.substr(0, colon));
        return a ? a->sprite(path.substr(colon + 1)) : nullptr;
    }
    std::filesystem::path file = m_root / (std::string(path) + ".png");
    if (auto it = m_pictures.find(path); it != m_pictures.end()) {
        // Left for its drawing before, wanted now.
        if (!whenDrawn && !it->second.sprite->texture->decodeIfPending()) return nullptr;
        if (whenDrawn) m_textures->keepDecodeFor(*it->second.sprite->texture, file);
        return it->second.sprite;
    }
    if (!std::filesystem::exists(file)) return nullptr;   // a missing drawing loads as nothing
    std::shared_ptr<Texture> tex;
    int w = 0, h = 0;
    if (whenDrawn) {
        // The sprite needs its width and height now, although its pixels come later, so only the
        // size is read here.
        Result<PngSize> size = readPngSize(file);
        if (!size) {
            logWarning("picture " + std::string(path) + ": " + size.error());
            return nullptr;
        }
        tex = m_textures->loadWhenDrawn(file, std::string(path), *size);
        w = size->width;
        h = size->height;
    } else {
        tex = m_textures->load(file, std::string(path));
        if (tex) w = tex->image.width, h = tex->image.height;
    }
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = lastElement(path);
    s->texture = tex;
    s->w = w;
    s->h = h;
    s->pixelsPerUnit = pixelsPerUnitFor(path);
    // A new entry counts as held at the latest sweep, even if its holder lets go before the next
    // one. Loaded after sweep 4, it starts with lastHeld 4.
    m_pictures.emplace(std::string(path), PictureEntry{s, m_sweeps});
    return s;
}

// A missing index is silent and a malformed one is logged; atlas() turns both into null.
std::optional<AtlasIndex> Resources::readAtlasIndex(std::string_view path) const {
    auto json = readFile(m_root / (std::string(path) + ".atlas.json"));
    if (!json) return std::nullopt;
    auto index = parseAtlasIndex(*json);
    if (!index) {
        logWarning("atlas " + std::string(path) + ": " + index.error());
        return std::nullopt;
    }
    return std::move(*index);
}

void Resources::prefetch(std::string_view path, std::string_view screen) {
    if (path.starts_with("Atlas/")) {
        const auto colon = path.find(':');
        // Without a colon, `colon` is npos and substr keeps the whole path. The index is read on
        // the calling thread; only page files are handed over for decoding.
        auto a = atlas(path.substr(0, colon));
        if (!a) return;
        // A sprite named without a screen needs its own page only: every page would decode
        // pages nothing draws, held decoded until some later screen takes them.
        if (colon != std::string_view::npos && screen.empty()) {
            if (auto file = a->spritePageFile(path.substr(colon + 1))) m_textures->prefetch(*file);
            return;
        }
        // With a screen given, a sprite name after the colon plays no part: the pages are chosen
        // by screen.
        for (const std::filesystem::path& file : a->screenPageFiles(screen)) m_textures->prefetch(file);
        return;
    }
    if (auto colon = path.find(':'); colon != std::string_view::npos) path = path.substr(0, colon);
    // A picture kept from a hidden node is alive without pixels: its decode may still come ahead.
    if (auto it = m_pictures.find(path); it != m_pictures.end() && !it->second.sprite->texture->pending) return;
    m_textures->prefetch(m_root / (std::string(path) + ".png"));
}

AtlasRef Resources::atlas(std::string_view path) {
    if (auto it = m_atlases.find(path); it != m_atlases.end()) return it->second;
    auto index = readAtlasIndex(path);
    if (!index) return nullptr;
    // Page files are found relative to the index's own folder: "Atlas/UI" gives the Atlas folder
    // under the root.
    std::filesystem::path dir = (m_root / std::string(path)).parent_path();
    auto a = std::make_shared<const Atlas>(std::string(path), std::move(dir), std::move(*index), m_textures);
    m_atlases.emplace(std::string(path), a);
    return a;
}

std::vector<std::shared_ptr<Texture>> Resources::holdScreenPages(std::string_view screen,
                                                                 const std::vector<std::string>& atlases) {
    // Several sprites of one atlas shrink to one entry: "Atlas/UI:066" and "Atlas/UI:067" both
    // become "Atlas/UI". The views point into `atlases`, so that list must stay unchanged while
    // the set is used.
    std::set<std::string_view> paths;
    for (const std::string& named : atlases) paths.insert(std::string_view(named).substr(0, named.find(':')));
    std::vector<std::shared_ptr<Texture>> held;
    for (std::string_view path : paths) {
        auto a = atlas(path);
        if (!a) continue;
        auto pages = a->holdScreenPages(screen);
        held.insert(held.end(), pages.begin(), pages.end());
    }
    return held;
}

AnimationRef Resources::animation(std::string_view path) {
    if (auto it = m_animations.find(path); it != m_animations.end()) return it->second;
    auto json = readFile(m_root / (std::string(path) + ".anim.json"));
    if (!json) return nullptr;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches.
    auto j = nlohmann::json::parse(*json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        logWarning("animation " + std::string(path) + ": not valid JSON");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->path = std::string(path);
    clip->fps = j.value("fps", 8.0f);
    clip->loop = j.value("loop", true);
    if (auto f = j.find("frames"); f != j.end() && f->is_array()) {
        for (auto& frame : *f) {
            // Entries that are not strings, and pictures that do not load, are left out, so a clip
            // can have fewer frames than its file lists. The frames kept hold their sprites, which
            // keeps those pictures in use while the clip lives.
            if (!frame.is_string()) continue;
            if (auto s = picture(frame.get<std::string>())) clip->frames.push_back(std::move(s));
        }
    }
    // A clip that is returned has at least one frame. An empty one is not cached, so each request
    // tries again.
    if (clip->frames.empty()) {
        logWarning("animation " + std::string(path) + ": no frames");
        return nullptr;
    }
    m_animations.emplace(std::string(path), clip);
    return clip;
}

Result<std::string> Resources::text(std::string_view path) const {
    // The second try uses the path as given, which lets a caller name a file with its own
    // extension.
    for (const char* ext : {".json", ""}) {
        if (auto t = readFile(m_root / (std::string(path) + ext))) return std::move(*t);
    }
    return fail("resource not found: ", std::string(path));
}

std::filesystem::path Resources::soundFile(std::string_view path) const {
    for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path f = m_root / (std::string(path) + ext);
        if (std::filesystem::exists(f)) return f;
    }
    return {};
}

std::filesystem::path Resources::layoutFile(std::string_view name) const {
    // The extension is appended, not replaced: "02.Main" must become "02.Main.json", and replacing
    // would cut it to "02.json".
    return m_root / "Layouts" / (std::string(name) + ".json");
}

std::size_t Resources::unloadUnused(bool leavingForGood) {
    std::size_t n = 0;
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // A count of one means the cache is the only holder. erase() returns the next entry,
            // so the loop advances only in the other branch.
            if (it->second.use_count() == 1) { it = map.erase(it); ++n; }
            else ++it;
        }
    };
    sweep(m_animations);   // animations hold pictures: release them first
    sweep(m_atlases);
    // Counted before the pictures are marked, so those held now get this sweep's number and every
    // unused one has a lower number.
    ++m_sweeps;
    // Erasing from a std::map leaves iterators to its other entries valid, so these can be sorted
    // first and erased one by one.
    std::vector<std::map<std::string, PictureEntry, std::less<>>::iterator> unused;
    for (auto it = m_pictures.begin(); it != m_pictures.end(); ++it) {
        if (it->second.sprite.use_count() > 1) it->second.lastHeld = m_sweeps;
        else unused.push_back(it);
    }
    // The most recently held come first and so get the budget first; ties stay in path order.
    std::stable_sort(unused.begin(), unused.end(), [](const auto& a, const auto& b) { return a->second.lastHeld > b->second.lastHeld; });
    std::size_t kept = 0;
    for (auto it : unused) {
        const Sprite& s = *it->second.sprite;
        // A picture left for its first drawing holds no pixels.
        std::size_t bytes = s.texture->pending ? 0 : std::size_t(s.w) * std::size_t(s.h) * 4;
        // In sweep 5, an unused picture with lastHeld 4 belonged to the screen being left and is
        // dropped; one with lastHeld 3 still competes for the budget.
        bool leftBehind = leavingForGood && it->second.lastHeld + 1 >= m_sweeps;
        // The budget is 16 MiB at four bytes a pixel, so four 1024x1024 pictures fill it exactly.
        // One that does not fit is dropped without ending the loop: a smaller, older one may still
        // fit, and one with no pixels costs nothing.
        if (!leftBehind && kept + bytes <= kKeptPictureBytes) {
            kept += bytes;

            continue;
        }
        m_pictures.erase(it);
        ++n;
    }
    return n;
}

} // namespace pw
