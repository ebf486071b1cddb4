// SPDX-License-Identifier: MIT
#pragma once
// Sets text of all twelve languages into pictures, with Pango over an app-only fontconfig set
// of the Noto families, so the user's font configuration never changes what the game shows.
// Main thread only: Pango layouts and the font map are not shared between threads.

#include "platform/base/result.h"
#include "platform/image/image.h"
#include "platform/text/text_style.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pw {

struct TextConfig {
    /// The game's cache folder; the font index lives in its "fontconfig" subfolder.
    std::filesystem::path cacheDir;
    /// Folders of font files (Debian's fonts-noto-core, fonts-noto-cjk and fonts-noto-color-emoji by default);
    /// missing folders are skipped, but "Noto Sans" must be found.
    std::vector<std::filesystem::path> fontDirs = {"/usr/share/fonts/truetype/noto",
                                                   "/usr/share/fonts/opentype/noto"};
    /// Also every font the system's fontconfig knows, with its configuration under the game's
    /// rules (a window); off, only the folders above count (headless: pixels that repeat).
    bool systemFonts = false;
    std::size_t cacheEntries = 256;         // rendered texts kept for re-use
    std::size_t cacheBytes = 32u << 20;     // and at most this many pixel bytes among them
};

/// What a text setting produced, for layout code and checks.
struct TextMetrics {
    int width = 0, height = 0;          // the image
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;   // drawn pixels, in image coordinates
    std::vector<int> lineStarts;        // byte offset of each line in the text
    int unknownGlyphs = 0;              // characters no font covers (drawn as boxes)
    bool ellipsized = false;
};

class TextRenderer {
public:
    struct Size {
        int width = 0, height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };

    /// Builds the font configuration (the first run indexes the font folders into the cache)
    /// and makes it fontconfig's current one for the whole process.
    static Result<std::unique_ptr<TextRenderer>> create(const TextConfig& config);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    /// The text as a straight-alpha picture in the style's colour; empty for empty text
    /// without a box. Repeating the same text and style returns the cached picture.
    Image render(std::string_view utf8, const TextStyle& style);
    /// The same without copying: the cached picture itself, shared.
    std::shared_ptr<const Image> renderShared(std::string_view utf8, const TextStyle& style);

    /// The size render() would return, without drawing.
    Size measure(std::string_view utf8, const TextStyle& style);

    /// Size, ink and line breaks of a setting (not cached).
    TextMetrics metrics(std::string_view utf8, const TextStyle& style);

    /// Family name of the font that draws the character at byte `offset` (for checks).
    std::string fontFamilyAt(std::string_view utf8, const TextStyle& style, int offset);

    std::size_t cachedCount() const;
    void clearCache();

private:
    struct Impl;
    explicit TextRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace pw
