// The window backend: SDL's events turned into the game's input (pointer in drawing pixels, one
// finger at a time, keys, typed text), the frame's real duration, vsync'd presenting paced to
// 60 frames per second, the sound device and the display's dots per inch.

#include <SDL.h>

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
constexpr float kFallbackDpi = 160;

class WindowBackend final : public EngineBackend {
public:
    WindowBackend(BackendOptions o, std::unique_ptr<DesktopWindow> w) : m_options(std::move(o)), m_window(std::move(w)) {}
    ~WindowBackend() override {
        m_window.reset();
        SDL_Quit();
    }

    Result<std::unique_ptr<Renderer>> createRenderer() override { return Renderer::forWindow(m_window->sdl()); }
    std::unique_ptr<AudioSystem> openAudio() override;
    float dpi() const override {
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
    void present(Renderer& renderer) override { renderer.present(); }
    void pace() override {
        // Vsync paces most windows; otherwise hold the 60 frames per second target.
        std::uint64_t spent = SDL_GetTicks64() - m_frameStart;
        if (spent < kFrameMs) SDL_Delay(Uint32(kFrameMs - spent));
    }
    void keepScreenOn(bool on) override { DesktopWindow::holdScreenSaver(on); }

private:
    void pointerEvent(const SDL_Event& ev, Input& input);

    BackendOptions m_options;
    std::unique_ptr<DesktopWindow> m_window;
    std::uint64_t m_lastTicks = 0;
    std::uint64_t m_frameStart = 0;
    std::int64_t m_firstFinger = -1;   // the touch that drives the pointer; -1 while no finger is down
};

std::unique_ptr<AudioSystem> WindowBackend::openAudio() {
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
        else { input.pointerUp(p); m_firstFinger = -1; }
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
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) engine.resized(ev.window.data1, ev.window.data2);
            else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.toBackground();
            break;
        case SDL_APP_WILLENTERBACKGROUND: engine.toBackground(); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: pointerEvent(ev, input); break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input.backKey();
            else if (ev.key.keysym.sym == SDLK_BACKSPACE) input.backspace();
            else if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) input.enter();
            break;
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
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) return fail("cannot start SDL: ", SDL_GetError());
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
