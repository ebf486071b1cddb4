// SPDX-License-Identifier: MIT
// The window backend: SDL's events turned into the game's input (pointer in drawing pixels, one
// finger at a time, keys, typed text), the frame's real duration, vsync'd presenting paced to
// 60 frames per second, sleeping for events while nothing moves, the sound device and the
// display's dots per inch.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/audio/device_audio.h"
#include "platform/audio/recording_audio.h"
#include "platform/base/log.h"
#include "platform/engine/backend.h"
#include "platform/engine/desktop_window.h"
#include "platform/input/input.h"

namespace pw {
namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr std::uint64_t kFrameMs = 16;
constexpr std::uint64_t kHiddenFrameMs = 100;
constexpr float kFallbackDpi = 160;
constexpr int kLongestSleepMs = 60'000;

class WindowBackend final : public EngineBackend {
public:
    WindowBackend(BackendOptions o, std::unique_ptr<DesktopWindow> w) : m_options(std::move(o)), m_window(std::move(w)) {}
    ~WindowBackend() override {
        // Members are destroyed after this body has run, so the window is released by hand while
        // SDL is still up.
        m_window.reset();
        SDL_Quit();
    }

    Result<std::unique_ptr<Renderer>> createRenderer() override { return Renderer::forWindow(m_window->sdl()); }
    std::unique_ptr<AudioSystem> openAudio() override;
    float dpi() const override {
        // A density given in the options wins over the display's own. Without either, the fallback
        // keeps the result above zero.
        if (m_options.dpi > 0) return m_options.dpi;
        float ddpi = 0;
        return SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : kFallbackDpi;
    }
    std::optional<LocalTime> fixedLocalTime() const override { return std::nullopt; }
    std::uint64_t defaultSeed() const override { return 0; }
    std::string defaultLocale() const override { return {}; }
    bool shown() const override { return true; }
    bool fixedClock() const override { return false; }

    void pollEvents(Input& input, BackendEvents& engine) override;
    float frameDelta() override {
        std::uint64_t now = SDL_GetTicks64();
        float dt = m_lastTicks == 0 ? kFrame : float(now - m_lastTicks) / 1000.f;
        m_lastTicks = now;
        return dt;
    }
    void present(Renderer& renderer) override {
        // Uncovered or shown again, the window's picture is lost even if the game's is the same.
        if (m_exposed) renderer.presentAgain();
        m_exposed = false;
        renderer.present();
        m_window->showIcon();
    }
    void waitForEvents(double seconds) override {
        // A still screen: no frame until something happens, at most kLongestSleepMs apart.
        const double ms = std::clamp(seconds * 1000.0, 1.0, double(kLongestSleepMs));
        SDL_WaitEventTimeout(nullptr, int(std::ceil(ms)));
    }
    void pace() override {
        // Vsync paces most windows; otherwise hold the 60 frames per second target.
        // Hidden, nothing is seen or heard: a few frames a second keep events and saving going
        // without spending a laptop's battery on pictures nobody sees.
        std::uint64_t budget = m_hidden ? kHiddenFrameMs : kFrameMs;
        std::uint64_t spent = SDL_GetTicks64() - m_frameStart;
        if (spent < budget) SDL_Delay(Uint32(budget - spent));
    }
    void keepScreenOn(bool on) override { DesktopWindow::holdScreenSaver(on); }

private:
    void pointerEvent(const SDL_Event& ev, Input& input);
    void windowEvent(Uint8 event, int data1, int data2, BackendEvents& engine);
    void keyDown(const SDL_Keysym& key, Input& input);
    void setHidden(bool on, BackendEvents& engine) {
        if (on == m_hidden) return;
        m_hidden = on;
        engine.hidden(on);
    }

    BackendOptions m_options;
    std::unique_ptr<DesktopWindow> m_window;
    std::uint64_t m_lastTicks = 0;
    std::uint64_t m_frameStart = 0;
    std::int64_t m_firstFinger = -1;   // the touch that drives the pointer; -1 while no finger is down
    float m_pinchSpread = 0;           // spread of the pinching fingers (touch units); 0 before a pinch
    bool m_hidden = false;             // minimised or hidden: the game is in the background
    bool m_exposed = false;            // the window system asks for the picture again
};

void WindowBackend::keyDown(const SDL_Keysym& key, Input& input) {
    const bool typing = input.focusedField() != nullptr;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    using Move = Input::FocusMove;
    // Ctrl (Cmd on a Mac keyboard) with Z undoes, with Shift+Z or Y redoes; in a field the
    // letters are typed text and the editors' history waits.
    if ((key.mod & (KMOD_CTRL | KMOD_GUI)) != 0 && !typing) {
        if (key.sym == SDLK_z) input.command(shift ? Input::Command::Redo : Input::Command::Undo);
        else if (key.sym == SDLK_y) input.command(Input::Command::Redo);
        return;
    }
    switch (key.sym) {
    case SDLK_ESCAPE: input.backKey(true); break;
    case SDLK_AC_BACK: input.backKey(); break;
    case SDLK_BACKSPACE: input.backspace(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // In a field Enter ends the typing; elsewhere it presses the focused button.
        if (typing) input.enter();
        else input.pressFocus();
        break;
    case SDLK_SPACE:
        if (!typing) input.pressFocus();   // in a field the space is typed (a text event)
        break;
    case SDLK_TAB: input.moveFocus(shift ? Move::Previous : Move::Next); break;
    case SDLK_LEFT: if (!typing) input.moveFocus(Move::Left); break;
    case SDLK_RIGHT: if (!typing) input.moveFocus(Move::Right); break;
    case SDLK_UP: if (!typing) input.moveFocus(Move::Up); break;
    case SDLK_DOWN: if (!typing) input.moveFocus(Move::Down); break;
    default: break;
    }
}

void WindowBackend::windowEvent(Uint8 event, int data1, int data2, BackendEvents& engine) {
    if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_RESTORED ||
        event == SDL_WINDOWEVENT_SIZE_CHANGED)
        m_exposed = true;
    switch (event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: engine.resized(data1, data2); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: setHidden(true, engine); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        if (!(SDL_GetWindowFlags(m_window->sdl()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) setHidden(false, engine);
        break;
    // Focus lost alone, the window is still in sight: a child with a parent's window beside the
    // game still hears and sees it go on, as with any film or game on a desktop. Nothing stops;
    // the store is flushed all the same, in case the desktop is then shut down.
    case SDL_WINDOWEVENT_FOCUS_LOST: engine.toBackground(); break;
    default: break;
    }
}

std::unique_ptr<AudioSystem> WindowBackend::openAudio() {
    // A missing sound device is no reason to stop: both failures fall through to the recording
    // system, so the caller gets an object to play into either way.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto a = createDeviceAudio();
        if (a) return std::move(*a);
        logWarning("no sound: " + a.error());
    }
    return std::make_unique<RecordingAudioSystem>();
}

void WindowBackend::pointerEvent(const SDL_Event& ev, Input& input) {
    const float k = m_window->pixelScale();
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) input.pointerDown({ev.button.x * k, ev.button.y * k});
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) input.pointerUp({ev.button.x * k, ev.button.y * k});
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) input.pointerMove({ev.motion.x * k, ev.motion.y * k});
        break;
    default: {
        // Only the first finger counts: the game is played with one touch at a time.
        if (ev.type == SDL_FINGERDOWN && m_firstFinger == -1) m_firstFinger = ev.tfinger.fingerId;
        if (ev.tfinger.fingerId != m_firstFinger) break;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(m_window->sdl()), &w, &h);
        Vec2 p{ev.tfinger.x * float(w), ev.tfinger.y * float(h)};
        if (ev.type == SDL_FINGERDOWN) input.pointerDown(p);
        else if (ev.type == SDL_FINGERMOTION) input.pointerMove(p);
        else { input.pointerUp(p); m_firstFinger = -1; m_pinchSpread = 0; }
        break;
    }
    }
}

void WindowBackend::pollEvents(Input& input, BackendEvents& engine) {
    m_frameStart = SDL_GetTicks64();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (m_window->handle(ev)) continue;
        switch (ev.type) {
        case SDL_QUIT: engine.closed(); break;
        case SDL_WINDOWEVENT: windowEvent(ev.window.event, ev.window.data1, ev.window.data2, engine); break;
        // Phones and tablets: the system sends the whole application away and back.
        case SDL_APP_WILLENTERBACKGROUND: setHidden(true, engine); break;
        case SDL_APP_DIDENTERFOREGROUND: setHidden(false, engine); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: pointerEvent(ev, input); break;
        case SDL_KEYDOWN: keyDown(ev.key.keysym, input); break;
        case SDL_MULTIGESTURE: {
            // Two or more fingers: SDL gives their centre (0..1 of the window) and how far they
            // spread (in the touch surface's 0..1 units) and turned (radians) since the last one.
            // It never says how far apart they are, so a pinch starts from a typical spread.
            if (ev.mgesture.numFingers < 2) break;
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(SDL_GetRenderer(m_window->sdl()), &w, &h);
            const float spread = m_pinchSpread > 0 ? m_pinchSpread : 0.15f;
            const float grown = std::max(spread + ev.mgesture.dDist, 0.01f);
            input.pinch({ev.mgesture.x * float(w), ev.mgesture.y * float(h)}, grown / spread,
                        -ev.mgesture.dTheta * 180.f / 3.14159265f);
            m_pinchSpread = grown;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            float k = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // Where the pointer is now: the wheel event's own place came only with SDL 2.26.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const float scale = m_window->pixelScale();
            input.wheel({x * scale, y * scale}, {ev.wheel.preciseX * k, ev.wheel.preciseY * k},
                        (SDL_GetModState() & KMOD_SHIFT) != 0);
            break;
        }
        case SDL_TEXTINPUT: input.textInput(ev.text.text); break;
        case SDL_TEXTEDITING: input.textEditing(ev.edit.text); break;
        default: break;
        }
    }
    // Typing goes to the focused field; the IME opens only then.
    bool want = input.focusedField() != nullptr;
    if (want != bool(SDL_IsTextInputActive())) {
        if (want) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}
} // namespace

Result<std::unique_ptr<EngineBackend>> createWindowBackend(const BackendOptions& o) {
    // A Wayland session gets a Wayland window where SDL has the driver (sharper on scaled
    // screens, no X server needed), else X11 as before. A driver asked for by name wins.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (wayland && *wayland && !(asked && *asked)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0)
        return fail("cannot open a window: no display could be reached (", SDL_GetError(),
                    "); add --headless to run without one");
    // SDL falls back to drivers that show nothing; a player would see no game, only a process
    // that never ends. Tests that ask for them by name still get them.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        return fail("cannot open a window: no display could be reached (SDL offers only \"", driver,
                    "\"); add --headless to run without one");
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Only an open editor holds the screen saver off (Device::keepScreenOn).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    auto win = DesktopWindow::open({o.dataDir, o.iconFile, o.width, o.height, o.sizeGiven, o.dpi});
    if (!win) {
        SDL_Quit();
        return fail(win.error());
    }
    return std::unique_ptr<EngineBackend>(new WindowBackend(o, std::move(*win)));
}

} // namespace pw
