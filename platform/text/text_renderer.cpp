// SPDX-License-Identifier: MIT
#include "platform/text/text_renderer.h"

#include "platform/text/c_handles.h"
#include "platform/text/font_config.h"
#include "platform/text/phrase_breaks.h"
#include "platform/text/render_cache.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace pw {
namespace {

using namespace text_detail;

constexpr int kMaxImageSide = 8192;   // far above any screen; guards against absurd styles

// Where the layout sits in the picture: the picture size and the layout origin inside it.
struct Placement {
    int width = 0, height = 0;
    int dx = 0, dy = 0;
    PangoRectangle ink{}, logical{};   // layout coordinates, pixels
};

// Places a span [lo, hi) of layout coordinates into a picture side. With a box the side is
// the box and `offset` (from alignment) is kept unless ink would leave a box it fits in;
// without one the side is the union of ink and logical extents, so no accent is cut.
void placeAxis(int box, int offset, int logicalLo, int logicalHi, int inkLo, int inkHi, int& side, int& d) {
    const bool noInk = inkHi <= inkLo;
    if (box > 0) {
        side = box;
        d = offset;
        if (!noInk && inkHi - inkLo <= box) d = std::clamp(d, -inkLo, box - inkHi);
        return;
    }
    int lo = noInk ? logicalLo : std::min(logicalLo, inkLo);
    int hi = noInk ? logicalHi : std::max(logicalHi, inkHi);
    side = hi - lo;
    d = -lo;
}

bool isHangul(gunichar c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

// Calls f(startByte, endByte) for each run of two or more Hangul characters.
template <typename F>
void forEachHangulWord(const char* text, F&& f) {
    const char* runStart = nullptr;
    int runLength = 0;
    for (const char* p = text;; p = g_utf8_next_char(p)) {
        const gunichar c = *p ? g_utf8_get_char(p) : 0;
        if (c && isHangul(c)) {
            if (!runStart) runStart = p;
            ++runLength;
            continue;
        }
        if (runStart && runLength >= 2) f(int(runStart - text), int(p - text));
        runStart = nullptr;
        runLength = 0;
        if (!c) break;
    }
}

bool hasHangulWords(const char* text) {
    bool any = false;
    forEachHangulWord(text, [&](int, int) { any = true; });
    return any;
}

} // namespace

struct TextRenderer::Impl {
    std::thread::id owner = std::this_thread::get_id();
    FcConfigPtr fontConfig;
    GObjectPtr<PangoFontMap> fontMap;
    GObjectPtr<PangoContext> context;
    RenderCache cache;

    Impl(std::size_t entries, std::size_t bytes) : cache(entries, bytes) {}
    ~Impl() {
        // Pango's font map takes a reference to the configuration it is given and never drops it
        // when it is finalised: hand it back first, or each renderer leaks its configuration
        // with every font pattern in it. The remaining reference, fontconfig's current
        // configuration, goes when the next renderer sets its own.
        context.reset();
        if (fontMap && PANGO_IS_FC_FONT_MAP(fontMap.get()))
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap.get()), nullptr);
    }

    void checkThread() const { assert(std::this_thread::get_id() == owner && "TextRenderer is main-thread only"); }

    /// The text set in its style, at the size that fits its box where the style lets it change.
    GObjectPtr<PangoLayout> layout(std::string_view utf8, const TextStyle& style) {
        const int boxW = style.maxWidthPx > 0 ? style.maxWidthPx : style.fitWidthPx;
        const int boxH = style.maxHeightPx;
        const bool fitting = !style.ellipsis && (boxW > 0 || boxH > 0) &&
                             (style.minFontScale < 1 || style.maxFontScale > 1);
        if (!fitting) return layoutAt(utf8, style);
        auto fits = [&](PangoLayout* l) {
            PangoRectangle ink, logical;
            pango_layout_get_pixel_extents(l, &ink, &logical);
            // Widths, not places: ink a pixel left of the origin (a Thai vowel mark) is moved in
            // when the picture is placed.
            const bool wide = boxW > 0 && std::max(ink.width, logical.width) > boxW;
            return !wide && (boxH <= 0 || logical.height <= boxH);
        };
        auto atScale = [&](float k) {
            TextStyle s = style;
            s.fontSize = style.fontSize * k;
            return layoutAt(utf8, s);
        };
        GObjectPtr<PangoLayout> natural = layoutAt(utf8, style);
        const bool fitsNaturally = fits(natural.get());
        if (fitsNaturally && style.maxFontScale <= 1) return natural;
        if (!fitsNaturally && style.minFontScale >= 1) return natural;
        // The largest size that fits, found to about 2 % between the natural size and the bound.
        float lo = fitsNaturally ? 1 : std::max(0.1f, style.minFontScale);
        float hi = fitsNaturally ? style.maxFontScale : 1;
        GObjectPtr<PangoLayout> best;
        if (!fitsNaturally) {
            best = atScale(lo);
            if (!fits(best.get())) return best;   // smaller it does not go: cut as before
        } else {
            GObjectPtr<PangoLayout> top = atScale(hi);
            if (fits(top.get())) return top;
            best = std::move(natural);
        }
        for (int i = 0; i < 6 && hi - lo > 0.02f; ++i) {
            float mid = (lo + hi) / 2;
            GObjectPtr<PangoLayout> l = atScale(mid);
            if (fits(l.get())) {
                lo = mid;
                best = std::move(l);
            } else {
                hi = mid;
            }
        }
        return best;
    }

    GObjectPtr<PangoLayout> layoutAt(std::string_view utf8, const TextStyle& style) {
        checkThread();
        GObjectPtr<PangoLayout> layout(pango_layout_new(context.get()));
        // Pango rejects invalid UTF-8 wholesale; show what is valid instead.
        GCharPtr valid(g_utf8_make_valid(utf8.data(), gssize(utf8.size())));
        pango_layout_set_text(layout.get(), valid.get(), -1);

        FontDescriptionPtr font(pango_font_description_new());
        pango_font_description_set_family(font.get(), kFamily);
        pango_font_description_set_weight(font.get(), style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // Absolute size is in device units, i.e. pixels of the picture, whatever Pango's
        // resolution (96 dpi, where 1 pt would be 4/3 px).
        const double px = std::clamp(double(style.fontPx()), 1.0, 2048.0);
        pango_font_description_set_absolute_size(font.get(), px * PANGO_SCALE);
        pango_layout_set_font_description(layout.get(), font.get());

        const bool wraps = style.maxWidthPx > 0;
        setAttributes(layout.get(), valid.get(), style, wraps);

        if (wraps) {
            pango_layout_set_width(layout.get(), std::min(style.maxWidthPx, kMaxImageSide) * PANGO_SCALE);
            pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
            if (style.ellipsis) {
                pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
                // Positive: at most this tall; -1: one line per paragraph.
                pango_layout_set_height(layout.get(), style.maxHeightPx > 0 ? style.maxHeightPx * PANGO_SCALE : -1);
            }
        }
        pango_layout_set_alignment(layout.get(), style.align == TextAlign::Centre  ? PANGO_ALIGN_CENTER
                                                 : style.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                                   : PANGO_ALIGN_LEFT);
        if (style.lineSpacing > 0 && style.lineSpacing != 1) pango_layout_set_line_spacing(layout.get(), style.lineSpacing);

        // A Korean word or a Japanese, Chinese or Thai phrase that is too long for the box even
        // alone (a child typing without spaces) would stick out; then such a word breaks anywhere
        // the usual rules allow after all, while the words and phrases that fit stay whole.
        if (wraps && (hasHangulWords(valid.get()) || !phraseSpans(valid.get(), style.language).empty())) {
            PangoRectangle logical;
            pango_layout_get_pixel_extents(layout.get(), nullptr, &logical);
            if (logical.x < 0 || logical.x + logical.width > style.maxWidthPx) {
                const char* text = valid.get();
                // One character's room to spare: the closing mark after a phrase stays on its line.
                const int room = style.maxWidthPx - int(std::ceil(px));
                setAttributes(layout.get(), text, style, true, [&](int start, int end) {
                    return widthPx(std::string_view(text + start, std::size_t(end - start)), font.get()) <= room;
                });
            }
        }
        return layout;
    }

    /// Width in pixels of text set on one line in the given font.
    int widthPx(std::string_view utf8, const PangoFontDescription* font) {
        GObjectPtr<PangoLayout> line(pango_layout_new(context.get()));
        pango_layout_set_font_description(line.get(), font);
        pango_layout_set_text(line.get(), utf8.data(), int(utf8.size()));
        PangoRectangle logical;
        pango_layout_get_pixel_extents(line.get(), nullptr, &logical);
        return logical.x + logical.width;
    }

    /// keepWords: Korean words and Japanese, Chinese and Thai phrases do not break inside;
    /// fits, if given, says which of them may stay whole (the others break as usual).
    static void setAttributes(PangoLayout* layout, const char* text, const TextStyle& style, bool keepWords,
                              const std::function<bool(int, int)>& fits = {}) {
        AttrListPtr attrs(pango_attr_list_new());
        std::string tag(languageTag(style.language));
        pango_attr_list_insert(attrs.get(), pango_attr_language_new(pango_language_from_string(tag.c_str())));
        if (style.highlight.a > 0) {
            auto c16 = [](float c) { return guint16(std::lround(std::clamp(c, 0.0f, 1.0f) * 65535)); };
            pango_attr_list_insert(attrs.get(), pango_attr_background_new(c16(style.highlight.r), c16(style.highlight.g),
                                                                          c16(style.highlight.b)));
            pango_attr_list_insert(attrs.get(), pango_attr_background_alpha_new(c16(style.highlight.a)));
        }
        // Korean is written with spaces between words and wraps at them; the default Unicode
        // rules would break between any two syllables.
        // Japanese, Chinese and Thai break at the ends of phrases, not inside words.
        if (keepWords) {
            auto keep = [&](int start, int end) {
                if (fits && !fits(start, end)) return;
                PangoAttribute* a = pango_attr_allow_breaks_new(FALSE);
                a->start_index = guint(start);
                a->end_index = guint(end);
                pango_attr_list_insert(attrs.get(), a);
            };
            forEachHangulWord(text, keep);
            for (auto [start, end] : phraseSpans(text, style.language)) keep(start, end);
        }
        pango_layout_set_attributes(layout, attrs.get());
    }

    static Placement place(PangoLayout* layout, const TextStyle& style) {
        Placement p;
        pango_layout_get_pixel_extents(layout, &p.ink, &p.logical);
        const PangoRectangle& ink = p.ink;
        const PangoRectangle& log = p.logical;
        // Lines are already aligned inside the wrap width; without one the picture is the text.
        const int boxW = std::max(0, std::min(style.maxWidthPx, kMaxImageSide));
        const int boxH = std::max(0, std::min(style.maxHeightPx, kMaxImageSide));
        int offsetY = 0;
        if (boxH > 0) {
            const int free = boxH - log.height;
            offsetY = (style.verticalAlign == TextVAlign::Middle ? free / 2
                       : style.verticalAlign == TextVAlign::Bottom ? free : 0) - log.y;
        }
        placeAxis(boxW, 0, log.x, log.x + log.width, ink.x, ink.x + ink.width, p.width, p.dx);
        placeAxis(boxH, offsetY, log.y, log.y + log.height, ink.y, ink.y + ink.height, p.height, p.dy);
        p.width = std::min(p.width, kMaxImageSide);
        p.height = std::min(p.height, kMaxImageSide);
        return p;
    }

    static Image draw(PangoLayout* layout, const Placement& p, Color color) {
        if (p.width <= 0 || p.height <= 0) return {};
        CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
        {
            CairoPtr cr(cairo_create(surface.get()));
            cairo_translate(cr.get(), p.dx, p.dy);
            // Opaque colour here; the colour's alpha scales the coverage below, exactly.
            cairo_set_source_rgba(cr.get(), color.r, color.g, color.b, 1.0);
            pango_cairo_show_layout(cr.get(), layout);
        }
        cairo_surface_flush(surface.get());

        // cairo is premultiplied native-endian ARGB; pictures are straight RGBA bytes.
        Image img(p.width, p.height);
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        const float alphaScale = std::clamp(color.a, 0.0f, 1.0f);
        for (int y = 0; y < p.height; ++y) {
            const unsigned char* row = data + std::size_t(y) * stride;
            for (int x = 0; x < p.width; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, row + x * 4, 4);
                const unsigned a = argb >> 24;
                std::uint8_t* out = img.pixel(x, y);
                if (a == 0) continue;
                auto un = [a](unsigned c) { return std::uint8_t(std::min(255u, (c * 255 + a / 2) / a)); };
                out[0] = un((argb >> 16) & 0xff);
                out[1] = un((argb >> 8) & 0xff);
                out[2] = un(argb & 0xff);
                out[3] = std::uint8_t(std::lround(a * alphaScale));
            }
        }
        return img;
    }
};

Result<std::unique_ptr<TextRenderer>> TextRenderer::create(const TextConfig& config) {
    auto fc = makeFontConfig(config.cacheDir, config.fontDirs, config.systemFonts);
    if (!fc) return Error{fc.error()};

    auto impl = std::make_unique<Impl>(config.cacheEntries, config.cacheBytes);
    impl->fontConfig = std::move(*fc);
    // Also fontconfig's current configuration (it keeps its own reference): Pango's start-up
    // thread and any other Pango user in the process (SVG text) then see the same fonts, and
    // the system's and user's configurations are never loaded at all.
    if (!FcConfigSetCurrent(impl->fontConfig.get())) return fail("TextRenderer: FcConfigSetCurrent failed");
    impl->fontMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
    if (!impl->fontMap || !PANGO_IS_FC_FONT_MAP(impl->fontMap.get()))
        return fail("TextRenderer: Pango has no fontconfig font map");
    // The font map takes its own reference to the configuration.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(impl->fontMap.get()), impl->fontConfig.get());
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(impl->fontMap.get()), 96.0);

    impl->context.reset(pango_font_map_create_context(impl->fontMap.get()));
    if (!impl->context) return fail("TextRenderer: cannot create a Pango context");
    FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    // Unhinted metrics keep widths proportional to the size, so layouts scale with the screen.
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(impl->context.get(), options.get());
    pango_cairo_context_set_resolution(impl->context.get(), 96.0);
    pango_context_set_round_glyph_positions(impl->context.get(), FALSE);
    pango_context_set_language(impl->context.get(), pango_language_from_string("en"));
    return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(impl)));
}

TextRenderer::TextRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
TextRenderer::~TextRenderer() = default;

std::shared_ptr<const Image> TextRenderer::renderShared(std::string_view utf8, const TextStyle& style) {
    Impl& r = *m_impl;
    CachedText* hit = r.cache.find(utf8, style);
    if (hit && hit->image) return hit->image;
    auto layout = r.layout(utf8, style);
    Placement p = Impl::place(layout.get(), style);
    auto image = std::make_shared<const Image>(Impl::draw(layout.get(), p, style.color));
    r.cache.put(utf8, style, CachedText{image->width, image->height, image});
    return image;
}

Image TextRenderer::render(std::string_view utf8, const TextStyle& style) { return *renderShared(utf8, style); }

TextRenderer::Size TextRenderer::measure(std::string_view utf8, const TextStyle& style) {
    Impl& r = *m_impl;
    if (CachedText* hit = r.cache.find(utf8, style)) return {hit->width, hit->height};
    auto layout = r.layout(utf8, style);
    Placement p = Impl::place(layout.get(), style);
    Size size = p.width > 0 && p.height > 0 ? Size{p.width, p.height} : Size{};
    r.cache.put(utf8, style, CachedText{size.width, size.height, nullptr});
    return size;
}

TextMetrics TextRenderer::metrics(std::string_view utf8, const TextStyle& style) {
    auto layout = m_impl->layout(utf8, style);
    Placement p = Impl::place(layout.get(), style);
    TextMetrics m;
    if (p.width > 0 && p.height > 0) {
        m.width = p.width;
        m.height = p.height;
    }
    m.inkX = p.ink.x + p.dx;
    m.inkY = p.ink.y + p.dy;
    m.inkWidth = p.ink.width;
    m.inkHeight = p.ink.height;
    for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l; l = l->next)
        m.lineStarts.push_back(static_cast<PangoLayoutLine*>(l->data)->start_index);
    m.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout.get());
    m.ellipsized = pango_layout_is_ellipsized(layout.get());
    return m;
}

std::string TextRenderer::fontFamilyAt(std::string_view utf8, const TextStyle& style, int offset) {
    auto layout = m_impl->layout(utf8, style);
    PangoLayoutIter* raw = pango_layout_get_iter(layout.get());
    std::unique_ptr<PangoLayoutIter, CDeleter<pango_layout_iter_free>> iter(raw);
    std::string family;
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (!run) continue;
        const int start = run->item->offset;
        if (offset < start || offset >= start + run->item->length) continue;
        FontDescriptionPtr desc(pango_font_describe(run->item->analysis.font));
        if (const char* name = pango_font_description_get_family(desc.get())) family = name;
        break;
    } while (pango_layout_iter_next_run(iter.get()));
    return family;
}

std::size_t TextRenderer::cachedCount() const { return m_impl->cache.size(); }
void TextRenderer::clearCache() { m_impl->cache.clear(); }

} // namespace pw
