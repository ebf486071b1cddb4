// SPDX-License-Identifier: MIT
#include "platform/engine/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/base/safe_file.h"
#include "platform/engine/window_manager_state.h"
#include "platform/image/png_codec.h"

namespace pw {
namespace {
constexpr int kMinSide = 200;   // smaller remembered sizes are treated as damage
constexpr int kMaxSide = 16384;
constexpr std::uint64_t kSettleMs = 700;   // after a full-screen change, the window's moves are the manager's

// Both limits are inclusive. The same test guards loading and noting, so a size the next start
// would refuse is not noted.
bool sane(int w, int h) { return w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide; }

std::vector<DisplayArea> usableDisplays() {
    std::vector<DisplayArea> out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

bool contains(const DisplayArea& d, int x, int y) { return x >= d.x && y >= d.y && x < d.x + d.width && y < d.y + d.height; }

void setIcon(SDL_Window* window, const std::filesystem::path& file) {
    if (file.empty()) return;
    auto img = loadPngFile(file);
    if (!img) {
        logWarning("window icon: " + img.error());
        return;
    }
    // The surface borrows img's pixels instead of copying them, so img has to outlive it. A row is
    // width * 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img->rgba.data(), img->width, img->height, 32, img->width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(window, s);   // SDL copies the pixels
    SDL_FreeSurface(s);
}
} // namespace

WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays, float share) {
    if (displays.empty()) return p;
    const DisplayArea* on = &displays.front();
    bool placeKept = false;
    if (p.x && p.y) {
        // The window's top edge, a little in from its left corner, where the title bar is grabbed.
        int grabX = *p.x + std::min(p.width / 2, 40), grabY = *p.y;
        for (const DisplayArea& d : displays)
            if (contains(d, grabX, grabY)) {
                on = &d;
                placeKept = true;
                break;
            }
    }
    float k = std::min({1.f, on->width * share / float(p.width), on->height * share / float(p.height)});
    p.width = std::max(kMinSide, int(p.width * k));
    p.height = std::max(kMinSide, int(p.height * k));
    if (!placeKept) {
        p.x.reset();
        p.y.reset();
    } else {
        // Shrunk or not, it stays whole on that display.
        *p.x = std::clamp(*p.x, on->x, std::max(on->x, on->x + on->width - p.width));
        *p.y = std::clamp(*p.y, on->y, std::max(on->y, on->y + on->height - p.height));
    }
    return p;
}

int windowScaleForDpi(float dpi) {
    if (!(dpi > 0)) return 1;
    return std::clamp(int(std::lround(dpi / 96.f)), 1, 4);   // 144 dpi and up: 2, as desktops round 1.5
}

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file) {
    auto text = readRegularFile(file, kWindowFileMaxBytes);
    if (!text) {
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
            logWarning("the remembered window placement is not read: " + text.error());
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto w = j.find("width"), h = j.find("height");
    if (w == j.end() || h == j.end() || !w->is_number_integer() || !h->is_number_integer()) return std::nullopt;
    auto flag = [&](const char* key) {
        auto f = j.find(key);
        return f != j.end() && f->is_boolean() && f->get<bool>();
    };
    auto coordinate = [&](const char* key) -> std::optional<int> {
        auto c = j.find(key);
        if (c == j.end() || !c->is_number_integer()) return std::nullopt;
        long long v = c->get<long long>();
        if (v < -kMaxSide * 4 || v > kMaxSide * 4) return std::nullopt;
        return int(v);
    };
    long long width = w->get<long long>(), height = h->get<long long>();
    if (width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide) return std::nullopt;
    WindowPlacement p{int(width), int(height), flag("fullscreen"), flag("maximized"), coordinate("x"), coordinate("y")};
    if (!p.x || !p.y) p.x.reset(), p.y.reset();
    return p;
}

Status saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p) {
    nlohmann::json j{{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}, {"maximized", p.maximized}};
    if (p.x && p.y) {
        j["x"] = *p.x;
        j["y"] = *p.y;
    }
    return replaceFile(file, j.dump() + "\n", Durability::Synced);
}

Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open(DesktopWindowOptions o) {
    std::unique_ptr<DesktopWindow> d(new DesktopWindow(o));
    std::optional<WindowPlacement> saved = loadWindowPlacement(o.dataDir / kWindowFileName);
    WindowPlacement& p = d->m_placement;
    std::vector<DisplayArea> displays = usableDisplays();
    if (saved && !o.sizeGiven) {
        // Remembered on another display, or planted: it still opens whole on this one.
        p = fitToDisplays(*saved, displays, 1.f);
    } else {
        p = {o.width, o.height};
        if (!o.sizeGiven) {
            // The default size is for a screen of about 96 dpi; a denser one whose windows the
            // system does not scale (X11) gets as many more pixels, so nothing is tiny.
            float dpi = o.dpi;
            if (!(dpi > 0) && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
            const char* driver = SDL_GetCurrentVideoDriver();
            bool systemScales = driver && std::string_view(driver) == "wayland";
            int k = systemScales ? 1 : windowScaleForDpi(dpi);
            p.width *= k;
            p.height *= k;
        }
        if (saved) {
            p.fullscreen = saved->fullscreen;
            p.maximized = saved->maximized;
            p.x = saved->x;
            p.y = saved->y;
        }
        p = fitToDisplays(p, displays, 0.92f);
    }

    // The game draws its own cursor-free pictures; the system cursor stays visible.
    SDL_ShowCursor(SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (p.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) |
                   (p.maximized && !p.fullscreen ? SDL_WINDOW_MAXIMIZED : 0);
    int x = p.x ? *p.x : int(SDL_WINDOWPOS_CENTERED), y = p.y ? *p.y : int(SDL_WINDOWPOS_CENTERED);
    d->m_window.reset(SDL_CreateWindow("Pomwick", x, y, p.width, p.height, flags));
    if (!d->m_window) return fail("cannot open a window: ", SDL_GetError());
    SDL_SetWindowMinimumSize(d->sdl(), 180, 320);
    setIcon(d->sdl(), o.iconFile);
    return d;
}

DesktopWindow::~DesktopWindow() {
    // Empty when open() failed: there is no state to write. Otherwise the window is still alive
    // here, as members go only after this body.
    if (!m_window) return;
    remember();
}

bool DesktopWindow::fullscreen() const {
    // The window manager's answer comes first; SDL's flags serve only when it gives none.
    if (std::optional<bool> wm = managerFullscreen(sdl())) return *wm;
    return (SDL_GetWindowFlags(sdl()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

float DesktopWindow::pixelScale() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(sdl(), &w, &h);
    SDL_GetRendererOutputSize(SDL_GetRenderer(sdl()), &pw, &ph);
    // A window 720 points wide with 1440 pixels of output gives 2; without a usable width the
    // scale is 1.
    return w > 0 && pw > 0 ? float(pw) / float(w) : 1.f;
}

void DesktopWindow::holdScreenSaver(bool on) {
    // Static, so it may be called with SDL's video part not running; then it does nothing.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void DesktopWindow::toggleFullscreen() {
    bool to = !fullscreen();
    m_stateChangedAt = SDL_GetTicks64();
    // First tell SDL the state the window is really in (the manager may have changed it), so
    // the change below is not taken for one already made.
    SDL_SetWindowFullscreen(sdl(), to ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!to) {
        SDL_SetWindowFullscreen(sdl(), 0);
        SDL_SetWindowSize(sdl(), m_placement.width, m_placement.height);
        if (m_placement.x && m_placement.y) SDL_SetWindowPosition(sdl(), *m_placement.x, *m_placement.y);
    } else {
        noteWindowedSize();
        SDL_SetWindowFullscreen(sdl(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    remember();
}

bool DesktopWindow::maximized() const { return !fullscreen() && (SDL_GetWindowFlags(sdl()) & SDL_WINDOW_MAXIMIZED); }

void DesktopWindow::noteWindowedSize() {
    // Minimised, maximised or full screen, the window's size and place are not the ones to
    // come back to.
    if (fullscreen() || (SDL_GetWindowFlags(sdl()) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)))
        return;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(sdl(), &w, &h);
    SDL_GetWindowPosition(sdl(), &x, &y);
    if (sane(w, h)) {
        m_placement.width = w;
        m_placement.height = h;
        m_placement.x = x;
        m_placement.y = y;
    }
}

void DesktopWindow::remember() {
    if (SDL_GetTicks64() - m_stateChangedAt > kSettleMs) noteWindowedSize();
    m_placement.fullscreen = fullscreen();
    m_placement.maximized = maximized();
    std::error_code ec;
    std::filesystem::create_directories(m_options.dataDir, ec);
    if (Status s = saveWindowPlacement(m_options.dataDir / kWindowFileName, m_placement); !s)
        logWarning("the window's size is not remembered: " + s.error());
}

bool DesktopWindow::handle(const SDL_Event& ev) {
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        toggleFullscreen();
        return true;
    }
    if (ev.type == SDL_WINDOWEVENT && ev.window.windowID == SDL_GetWindowID(sdl())) {
        // The window manager may have changed the size or full-screen state itself.
        bool fs = fullscreen();
        Uint8 e = ev.window.event;
        // Leaving full screen, the window passes through the display's corner before the
        // manager puts it back: moves that soon after a change are not the player's.
        bool settled = SDL_GetTicks64() - m_stateChangedAt > kSettleMs;
        if ((e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_MOVED) && !fs && settled) noteWindowedSize();
        if (fs != m_placement.fullscreen || maximized() != m_placement.maximized) {
            m_stateChangedAt = SDL_GetTicks64();
            remember();
        }
    }
    return false;
}

} // namespace pw
