// Proves the browser stack links and works together: SQLite keeps a row, Pango with fontconfig,
// HarfBuzz and FreeType lays out Japanese, Thai and colour emoji into a cairo image surface, and SDL
// shows it on the page's canvas. Prints "smoke: ok ..." or "smoke: FAILED ..." to the console.
#include <SDL.h>
#include <cairo.h>
#include <emscripten.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 420;

struct Frame {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

int fail(const std::string& why) {
    std::printf("smoke: FAILED %s\n", why.c_str());
    std::fflush(stdout);
    return 1;
}

// A row written and read back through SQLite: the text the page then draws on its first line.
std::string sqliteLine() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return {};
    std::string out;
    sqlite3_exec(db, "CREATE TABLE t(s TEXT); INSERT INTO t VALUES('SQLite ' || sqlite_version());",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT s FROM t", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

void present(void* arg) {
    auto* f = static_cast<Frame*>(arg);
    SDL_RenderClear(f->renderer);
    SDL_RenderCopy(f->renderer, f->texture, nullptr, nullptr);
    SDL_RenderPresent(f->renderer);
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    const std::string dbLine = sqliteLine();
    if (dbLine.empty()) return fail("sqlite");

    FcConfig* config = FcConfigCreate();
    // The colour emoji font has bitmaps of one size: scale them to the text's pixel size.
    const char* xml =
        "<?xml version=\"1.0\"?><fontconfig><cachedir>/tmp/fontconfig</cachedir>"
        "<match target=\"font\"><test name=\"family\" compare=\"eq\"><string>Noto Color Emoji</string></test>"
        "<edit name=\"pixelsizefixupfactor\" mode=\"assign\"><divide><name target=\"pattern\">pixelsize</name>"
        "<name target=\"font\">pixelsize</name></divide></edit>"
        "<edit name=\"matrix\" mode=\"assign\"><times><name>matrix</name><matrix><name>pixelsizefixupfactor</name>"
        "<double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix></times></edit>"
        "<edit name=\"size\" mode=\"assign\"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>"
        "</match></fontconfig>";
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml), FcTrue)) return fail("fc config");
    if (!FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>("/fonts"))) return fail("fc font dir");
    FcConfigSetCurrent(config);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1.0, 0.98, 0.92);
    cairo_paint(cr);

    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) return fail("pango font map");
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans 26px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, (kWidth - 40) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    const std::string text = dbLine + "\n"
        "こんにちは、ぼうしをかぶろう！\n"
        "สวัสดี มาแต่งตัวกันเถอะ\n"
        "Привет · Xin chào · 안녕하세요 · 你好\n"
        "🎀🐶🌈✨🍓";
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.2, 0.15, 0.35);
    cairo_move_to(cr, 20, 20);
    pango_cairo_show_layout(cr, layout);
    const int unknown = pango_layout_get_unknown_glyphs_count(layout);
    const int lines = pango_layout_get_line_count(layout);

    // Thai has no spaces between words: in a narrow box, lines break between words only when
    // libthai finds them (with its dictionary); without it the phrase stays on one line.
    PangoLayout* thai = pango_layout_new(context);
    pango_layout_set_font_description(thai, font);
    pango_layout_set_width(thai, 230 * PANGO_SCALE);
    pango_layout_set_wrap(thai, PANGO_WRAP_WORD);
    pango_layout_set_text(thai, "สวัสดีมาแต่งตัวกันเถอะ", -1);
    cairo_set_source_rgb(cr, 0.55, 0.1, 0.3);
    cairo_move_to(cr, kWidth - 250, 250);
    pango_cairo_show_layout(cr, thai);
    const int thaiLines = pango_layout_get_line_count(thai);
    cairo_surface_flush(surface);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL_Init: ") + SDL_GetError());
    SDL_Window* window = SDL_CreateWindow("smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    static Frame frame;
    frame.renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!frame.renderer) return fail(std::string("SDL renderer: ") + SDL_GetError());
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(frame.renderer, &info);
    frame.texture = SDL_CreateTexture(frame.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
    SDL_UpdateTexture(frame.texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::printf("smoke: %s lines=%d thai_lines=%d unknown_glyphs=%d renderer=%s ms=%lld\n",
                unknown == 0 && thaiLines > 1 ? "ok" : "FAILED", lines, thaiLines, unknown, info.name,
                static_cast<long long>(ms));
    std::fflush(stdout);
    EM_ASM(document.title = 'smoke done';);
    emscripten_set_main_loop_arg(present, &frame, 0, false);
    return 0;
}
