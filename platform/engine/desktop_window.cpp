/*
 * Opens the SDL window and carries its placement from one start to the next in a small JSON file.
 * open() settles the first size from the saved placement and the options; after that m_placement
 * holds the last windowed size, even while the window is full screen, so that leaving full screen
 * can restore it. Key and window events come in through handle(), which updates that state, and
 * remember() writes it out.
 */
#include "platform/engine/desktop_window.h"

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/log.h"
#include "platform/engine/window_manager_state.h"
#include "platform/image/png_codec.h"

namespace pw {
namespace {
constexpr int kMinSide = 200;   // smaller remembered sizes are treated as damage
constexpr int kMaxSide = 16384;

// Both limits are inclusive. The same test guards loading and noting, so a size the next start
// would refuse is not noted.
bool sane(int w, int h) { return w >= kMinSide && h >= kMinSide && w <= kMaxSide && h <= kMaxSide; }

// Shrinks a wanted size to fit the display's usable area, keeping its aspect.
void fitDisplay(int& w, int& h) {
    // With 1920x1040 usable, 720x1280 gets k = 956.8 / 1280 = 0.7475 and becomes 538x956. k never
    // exceeds 1, so nothing grows; a side that would fall below kMinSide is raised to it, and then
    // the aspect gives way. Without usable bounds the size stays as asked.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    float k = std::min({1.f, usable.w * 0.95f / float(w), usable.h * 0.92f / float(h)});
    w = std::max(kMinSide, int(w * k));
    h = std::max(kMinSide, int(h * k));
}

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

std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // away.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto w = j.find("width"), h = j.find("height"), f = j.find("fullscreen");
    if (w == j.end() || h == j.end() || !w->is_number_integer() || !h->is_number_integer()) return std::nullopt;
    // Full screen is optional: missing or not a boolean counts as false, while a bad size rejects
    // the whole file.
    WindowPlacement p{w->get<int>(), h->get<int>(), f != j.end() && f->is_boolean() && f->get<bool>()};
    if (!sane(p.width, p.height)) return std::nullopt;
    return p;
}

Status saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p) {
    std::filesystem::path tmp = file;
    // Beside the target, so the rename stays within one folder.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << nlohmann::json{{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}}.dump() << "\n";
        // Flushed before the check, so a write error still held in the buffer shows up; the
        // block's end closes the file before the rename.
        out.flush();
        if (!out) return fail("cannot write ", tmp.string());
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) return fail("cannot replace ", file.string(), ": ", ec.message());
    return {};
}

Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open(DesktopWindowOptions o) {
    std::unique_ptr<DesktopWindow> d(new DesktopWindow(o));
    std::optional<WindowPlacement> saved = loadWindowPlacement(o.dataDir / kWindowFileName);
    WindowPlacement& p = d->m_placement;
    p = {o.width, o.height, false};
    // A saved size is used as it is. A size asked for replaces it and is fitted to the display,
    // but the saved full-screen choice still holds. With nothing saved, the options' size is
    // fitted and the window starts windowed.
    if (saved && !o.sizeGiven) p = *saved;
    else if (saved) p.fullscreen = saved->fullscreen;
    if (!saved || o.sizeGiven) fitDisplay(p.width, p.height);

    // The game draws its own cursor-free pictures; the system cursor stays visible.
    SDL_ShowCursor(SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (p.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    d->m_window.reset(SDL_CreateWindow("Pomwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, p.width, p.height, flags));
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
    // First tell SDL the state the window is really in (the manager may have changed it), so
    // the change below is not taken for one already made.
    SDL_SetWindowFullscreen(sdl(), to ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!to) {
        SDL_SetWindowFullscreen(sdl(), 0);
        SDL_SetWindowSize(sdl(), m_placement.width, m_placement.height);
    } else {
        // Noted before the switch, since afterwards the window has the display's size.
        noteWindowedSize();
        SDL_SetWindowFullscreen(sdl(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    remember();
}

void DesktopWindow::noteWindowedSize() {
    // A full-screen or maximized size would overwrite the one to return to.
    if (fullscreen() || (SDL_GetWindowFlags(sdl()) & SDL_WINDOW_MAXIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl(), &w, &h);
    if (sane(w, h)) {
        m_placement.width = w;
        m_placement.height = h;
    }
}

void DesktopWindow::remember() {
    noteWindowedSize();
    m_placement.fullscreen = fullscreen();
    std::error_code ec;
    // The error is not checked here: if the folder cannot be made, the save below fails and logs
    // it.
    std::filesystem::create_directories(m_options.dataDir, ec);
    if (Status s = saveWindowPlacement(m_options.dataDir / kWindowFileName, m_placement); !s)
        logWarning("the window's size is not remembered: " + s.error());
}

bool DesktopWindow::handle(const SDL_Event& ev) {
    // Ignoring repeats makes a held F11 toggle once.
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
        toggleFullscreen();
        return true;
    }
    if (ev.type == SDL_WINDOWEVENT && ev.window.windowID == SDL_GetWindowID(sdl())) {
        // The window manager may have changed the size or full-screen state itself.
        bool fs = fullscreen();
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !fs) noteWindowedSize();
        // A full-screen change is written at once. A plain resize only updates m_placement and
        // reaches the file with the next remember(), at the latest in the destructor. Window
        // events return false, so the caller still handles them.
        if (fs != m_placement.fullscreen) remember();
    }
    return false;
}

} // namespace pw
