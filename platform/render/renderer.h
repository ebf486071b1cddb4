// SPDX-License-Identifier: MIT
#pragma once
// Draws node trees with SDL's renderer: the window's (GPU) or, headless, the software renderer
// on a surface, whose pixels are the same run to run. Also renders into off-screen targets and
// reads pixels back. Keeps the list of what it drew for pointer hit tests.
// One class, its parts in files of their own here: kept_frame, drawn_copies, banded_drawing,
// letterbox_bars, textures.

#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"
#include "platform/node/node.h"
#include "platform/render/changed_area.h"
#include "platform/render/camera.h"
#include "platform/render/sdl_handles.h"

namespace pw {

class TextRenderer;

/// Something drawn this frame that can take a press, in draw order (last is topmost).
struct HitItem {
    NodeRef node;
    Rect screen;   // pixels, before the turn
    Rect clip;     // pixels; presses outside it miss
    float turn = 0;   // degrees clockwise on screen about the centre of `screen`
    /// The pixel lies on the (turned) rectangle and inside the clip.
    bool contains(Vec2 px) const;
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

    /// Draws the roots in order with the main camera. Only the areas that differ from the last
    /// frame are drawn again, into a picture of the whole window kept between frames.
    void drawFrame(const std::vector<Node*>& roots);
    /// Draws one more tree over the frame (it also takes presses). Not kept for the next frame.
    void drawOver(Node& root);
    /// Shows the frame, unless it would show exactly what the last one showed: then the target
    /// keeps its picture and nothing is copied or presented.
    void present();
    /// The next present shows the frame even if nothing changed (the window system lost it).
    void presentAgain() { m_presentAgain = true; }
    /// Whether the last present() showed a frame (false: it was the same as the one before).
    bool presentedLastFrame() const { return m_presented; }
    /// Off, frames only work out what takes presses and leave the pixels as they were; for long
    /// headless runs whose frames nobody looks at. Pictures rendered to an image are always drawn.
    void setDrawPixels(bool draw) { m_drawPixels = draw; }
    /// The pixels drawn so far: before present, the frame alone; after it, the frame shown, with
    /// what lies over it.
    Image readPixels();
    /// Renders a tree (shown nodes only) seeing `worldRect` into a new width x height picture.
    /// With `only`, the pixels inside it come out as without it and those outside may be left
    /// `background`: for a caller that reads part of the picture.
    Result<Image> renderToImage(Node& root, Rect worldRect, int width, int height, Color background,
                                std::optional<PixelRect> only = std::nullopt);
    /// The next frame is drawn whole (e.g. after the window's pixels were lost).
    void redrawAll() { m_redrawAll = true; }
    /// The pixels the last frame drew again (the whole target when it drew everything).
    long long lastRedrawnPixels() const { return m_redrawnPixels; }

    const std::vector<HitItem>& hitItems() const { return m_hits; }
    /// Frees GPU copies of textures that no longer exist and texts and drawn-size copies not drawn
    /// lately. Returns the bytes of copies it freed.
    std::size_t collectGarbage();
    /// Uploads a texture before its first draw (the pages of a screen being loaded), so that frame
    /// does not have to; as a draw would, a window's renderer then frees its pixels. The software
    /// renderer draws from copies at the drawn size, made by the draw, and uploads nothing ahead.
    void prepare(const std::shared_ptr<Texture>& t) {
        if (!m_software) textureFor(t);
    }

private:
    Renderer(SdlRenderer r, SdlSurface surface, int w, int h);
    struct DrawItem {
        Node* node;
        int order;
        Rect clip;
        bool isLabel;
        // Inside a button held by the finger: drawn a little smaller about the button's centre
        // (pixels) and darker, so the press shows at once.
        bool pressed = false;
        Vec2 pressCentre{};
    };
    /// The button being held above a node, if any: its centre in pixels.
    struct Press {
        bool on;
        Vec2 centre;
    };
    struct OnTop {
        Node* node;
        Rect clip;
    };
    std::vector<OnTop> m_onTop;   // met while collecting a tree, collected after it
    Node* m_collectingOnTop = nullptr;
    /// A texture and the number it was made under (an address can be reused; the number is not).
    struct TextureUse {
        SDL_Texture* texture = nullptr;
        std::uint64_t serial = 0;
    };
    /// One SDL call: what a frame compares with the last one to find what changed.
    struct DrawCommand {
        enum class Kind : std::uint8_t { Copy, CopyFlipped, Fill };
        Kind kind = Kind::Copy;
        TextureUse texture;
        PixelRect src, dst, clip;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        int flip = 0;
        float angle = 0;                // degrees clockwise on screen (general path only)
        int pivotX = 0, pivotY = 0;     // the turn's centre, from dst's corner
        bool exactWhenClipped = true;   // a further clip leaves the drawn pixels alike
        bool sameAs(const DrawCommand& o) const;
        /// The pixels it may touch: dst, turned, within the clip.
        PixelRect box() const;
    };
    struct FrameRecord {
        std::vector<DrawnItem> items;
        std::vector<std::pair<std::size_t, std::size_t>> ranges;   // each item's commands
        std::vector<DrawCommand> commands;
        void clear() { items.clear(); ranges.clear(); commands.clear(); }
        /// One command as it is, its box the rectangle it fills.
        void add(std::uint64_t key, const DrawCommand& c);
    };
    void collect(Node& n, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits, Press press = Press{false, {}});
    /// collect() of a whole tree, then of the nodes drawn on top of it, in the order met.
    void collectTree(Node& root, const Camera& cam, Rect clip, std::vector<DrawItem>& out, bool hits);
    void drawItem(const DrawItem& item, const Camera& cam, std::vector<DrawCommand>& out);
    void drawLabel(Node& n, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out, float shade = 1);
    void drawPicture(Node& n, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out, float shade = 1);
    /// A tiled picture: its sprite repeated at its natural size times `scale` over `dst`.
    void drawTiles(const Picture& p, Vec2 scale, const Camera& cam, Rect dst, DrawCommand c, std::vector<DrawCommand>& out);
    void record(std::uint64_t key, const std::vector<DrawItem>& parts, const Camera& cam);
    void execute(const DrawCommand& c, const PixelRect& within);
    void drawTree(Node& root, const Camera& cam, bool hits, bool pixels, const PixelRect* only = nullptr);
    /// renderToImage on the processor, in bands of rows drawn side by side; nothing when the tree
    /// draws something only the renderer itself can.
    std::optional<Image> renderInBands(Node& root, const Camera& cam, int width, int height, Color bg, const PixelRect* only);
    void recordBars(const std::vector<Node*>& roots, const Camera& cam);
    /// The screen's background drawn enlarged over the whole window and softly blurred; made
    /// again only when the picture or the window changes.
    TextureUse blurredBars(Node& background, const Camera& cover);
    void recordOverlaysInBars(const std::vector<Node*>& roots, const Camera& cam);
    bool frameTarget();
    /// Where this frame's record differs from the last one's, widened so that no copy that must
    /// be drawn whole is cut; everything when that is most of the target.
    ChangedAreas changedAreas(const PixelRect& target) const;
    /// Draws the areas of the kept frame again from this frame's record.
    void redraw(const std::vector<PixelRect>& areas);
    void compose();
    TextureUse textureFor(const std::shared_ptr<Texture>& t);
    TextureUse labelTexture(Node& n, const Camera& cam, int& w, int& h);

    // Declared in this order so that the textures go first, then the renderer, then its surface.
    SdlSurface m_surface;   // headless target
    SdlRenderer m_renderer;
    bool m_software = false;   // SDL's software renderer: pictures are prepared at their drawn size
    int m_width = 0, m_height = 0;
    TextRenderer* m_text = nullptr;
    int m_textLanguage = 0;
    std::vector<HitItem> m_hits;
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        SdlTexture texture;
        std::uint64_t serial = 0;
    };
    std::map<std::uint64_t, GpuTexture> m_textures;
    struct LabelEntry {
        std::uint64_t revision = 0;
        int language = 0;
        float pixelScale = 0;
        int w = 0, h = 0;
        SdlTexture texture;
        std::uint64_t serial = 0;
        std::uint64_t lastFrame = 0;
        NodeRef node;   // the label's node; keeps its key from being reused while cached
    };
    std::map<std::uint64_t, LabelEntry> m_labels;   // by node key
    // Software rendering only: sprites pre-scaled and pre-tinted as they are drawn, since the
    // software renderer's scaled or tinted blits are about ten times slower than plain ones.
    class DrawnCopies {
    public:
        /// A texture's id, the sprite's region, the drawn size and the packed tint.
        using Key = std::tuple<std::uint64_t, int, int, int, int, int, int, std::uint32_t>;
        struct Entry {
            std::weak_ptr<Texture> source;
            SdlTexture texture;
            std::uint64_t serial = 0;
            std::uint64_t lastFrame = 0;
            std::size_t bytes = 0;
        };
        /// The copy under `key`, marked as drawn in `frame`.
        std::optional<TextureUse> find(const Key& key, std::uint64_t frame);
        /// Takes a new copy drawn in its entry's frame, then drops the least lately drawn ones over the budget.
        void keep(const Key& key, Entry entry);
        /// Drops copies whose texture is gone or not drawn lately. Returns the bytes freed.
        std::size_t collectGarbage(std::uint64_t frame);

    private:
        // An editor draws about 30 MB of copies a frame; animated sizes and tints make a new copy a
        // frame, which no later frame uses, so copies unused for half a second go.
        static constexpr std::size_t kBudgetBytes = 48u << 20;
        static constexpr std::uint64_t kKeptFrames = 30;
        std::size_t m_bytes = 0;
        std::map<Key, Entry> m_entries;
    };
    DrawnCopies m_drawnCopies;
    TextureUse scaledSprite(const Sprite& s, int sx, int sy, int sw, int sh, int w, int h, Color tint);
    // A copy's texture is made when the copy is first asked for, its pixels once the commands that
    // use it are recorded: a new screen's first frame makes tens of copies, on several threads.
    struct CopyJob {
        std::shared_ptr<Texture> source;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        std::uint32_t tint = 0xffffffffu;
        SDL_Texture* texture = nullptr;   // locked until the job is done; its pixels and pitch:
        void* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
    };
    std::vector<CopyJob> m_copyJobs;
    /// Makes the pixels of the copies asked for since the last call; before any command runs.
    void makePendingCopies();
    std::uint64_t m_frame = 0;
    std::uint64_t m_nextSerial = 0;
    SdlTexture m_bars;   // the blurred background of the letterbox bars
    std::uint64_t m_barsSerial = 0;
    std::tuple<std::uint64_t, int, int, int, int, std::uint32_t, int, int> m_barsKey{};
    bool m_drawPixels = true;

    // The frame kept between frames, and what it was drawn from.
    SdlTexture m_frameTarget;
    bool m_redrawAll = true;
    bool m_composed = false;       // the kept frame was copied to the window this frame
    bool m_frameChanged = true;    // this frame drew the kept frame again somewhere
    bool m_presentAgain = false;
    bool m_presented = false;
    FrameRecord m_previous, m_current;
    // What the trees drawn over the frame draw: run when the frame is shown, and compared with
    // the last shown frame's to see whether anything changed.
    std::vector<DrawCommand> m_over, m_overShown;
    long long m_redrawnPixels = 0;
};

} // namespace pw
