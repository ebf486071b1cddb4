#pragma once
// Draws node trees with SDL's renderer: the window's (GPU) or, headless, the software renderer
// on a surface, whose pixels are the same run to run. Also renders into off-screen targets and
// reads pixels back. Keeps the list of what it drew for pointer hit tests.

#include <map>
#include <tuple>
#include <memory>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"
#include "platform/node/node.h"
#include "platform/render/camera.h"
#include "platform/render/sdl_handles.h"

namespace pw {

class TextRenderer;

/// Something drawn this frame that can take a press, in draw order (last is topmost).
struct HitItem {
    NodeRef node;
    Rect screen;   // pixels
    Rect clip;     // pixels; presses outside it miss
};

class Renderer {
public:
    /// Draws into a window (accelerated when available).
    static Result<std::unique_ptr<Renderer>> forWindow(SDL_Window* window);
    /// Draws into memory with SDL's software renderer: deterministic, for headless runs.
    static Result<std::unique_ptr<Renderer>> headless(int width, int height);
    ~Renderer();

    void setTextRenderer(TextRenderer* text) { m_text = text; }
    /// The language whose glyph forms texts set from now on are drawn in (a language index).
    void setTextLanguage(int language) { m_textLanguage = language; }
    int textLanguage() const { return m_textLanguage; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Follows a resized window.
    void resize(int width, int height);
    Camera mainCamera() const { return Camera::letterbox(m_width, m_height); }

    /// Clears the target and draws the roots in order with the main camera.
    void drawFrame(const std::vector<Node*>& roots);
    /// Draws one more tree over the frame (it also takes presses).
    void drawOver(Node& root);
    void present();
    /// Off, frames only work out what takes presses and leave the pixels as they were; for long
    /// headless runs whose frames nobody looks at. Pictures rendered to an image are always drawn.
    void setDrawPixels(bool draw) { m_drawPixels = draw; }
    /// The pixels of the last frame drawn.
    Image readPixels();
    /// Renders a tree (shown nodes only) seeing `worldRect` into a new width x height picture.
    Result<Image> renderToImage(Node& root, Rect worldRect, int width, int height, Color background);

    const std::vector<HitItem>& hitItems() const { return m_hits; }
    /// Frees GPU copies of textures that no longer exist and texts not drawn lately.
    void collectGarbage();
    /// Uploads a texture before its first draw (the pages of a screen being loaded), so that frame
    /// does not have to; as a draw would, a window's renderer then frees its pixels.
    void prepare(const std::shared_ptr<Texture>& t) { textureFor(t); }

private:
    Renderer(SdlRenderer r, SdlSurface surface, int w, int h);
    struct DrawItem {
        Node* node;
        int order;
        Rect clip;
        bool isLabel;
    };
    void collect(Node& n, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits);
    void drawItem(const DrawItem& item, const Camera& cam);
    void drawTree(Node& root, const Camera& cam, bool hits, bool pixels);
    void fillLetterboxBars(const std::vector<Node*>& roots, const Camera& cam);
    /// The screen's background drawn enlarged over the whole window and softly blurred; made
    /// again only when the picture or the window changes.
    SDL_Texture* blurredBars(Node& background, const Camera& cover);
    void extendOverlaysIntoBars(const std::vector<Node*>& roots, const Camera& cam);
    SDL_Texture* textureFor(const std::shared_ptr<Texture>& t);
    SDL_Texture* labelTexture(Node& n, const Camera& cam, int& w, int& h);

    // Declared in this order so that the textures go first, then the renderer, then its surface.
    SdlSurface m_surface;   // headless target
    SdlRenderer m_renderer;
    int m_width = 0, m_height = 0;
    TextRenderer* m_text = nullptr;
    int m_textLanguage = 0;
    std::vector<HitItem> m_hits;
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        SdlTexture texture;
    };
    std::map<std::uint64_t, GpuTexture> m_textures;
    struct LabelEntry {
        std::uint64_t revision = 0;
        int language = 0;
        float pixelScale = 0;
        int w = 0, h = 0;
        SdlTexture texture;
        std::uint64_t lastFrame = 0;
        NodeRef node;   // the label's node; keeps its key from being reused while cached
    };
    std::map<std::uint64_t, LabelEntry> m_labels;   // by node key
    // Software rendering only: sprites pre-scaled and pre-tinted as they are drawn, since the
    // software renderer's scaled or tinted blits are about ten times slower than plain ones.
    struct ScaledEntry {
        std::weak_ptr<Texture> source;
        SdlTexture texture;
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
    };
    static constexpr std::size_t kScaledCacheBytes = 96u << 20;
    std::size_t m_scaledBytes = 0;
    std::map<std::tuple<std::uint64_t, int, int, int, int, int, int, std::uint32_t>, ScaledEntry> m_scaled;
    SDL_Texture* scaledSprite(const Sprite& s, int sx, int sy, int sw, int sh, int w, int h, Color tint);
    std::uint64_t m_frame = 0;
    SdlTexture m_bars;   // the blurred background of the letterbox bars
    std::tuple<std::uint64_t, int, int, int, int, std::uint32_t, int, int> m_barsKey{};
    bool m_drawPixels = true;
};

} // namespace pw
