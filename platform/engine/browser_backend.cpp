// SPDX-License-Identifier: MIT
// The browser backend: the page's canvas through SDL's Emscripten driver (WebGL; SDL's software
// renderer on a page without it), touches and the mouse as the game's one pointer, frames paced
// by the browser (browser_frames.h drives them), Web Audio, the page going out of sight as the
// game going to the background, an input element standing in for the game's focused text field,
// downloads for the gallery and window.open for addresses. The page's side is browser_backend.js.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

#include "platform/audio/device_audio.h"
#include "platform/audio/recording_audio.h"
#include "platform/base/log.h"
#include "platform/engine/backend.h"
#include "platform/input/input.h"
#include "platform/prefs/browser_storage.h"
#include "platform/services/browser_gallery.h"
#include "platform/services/browser_share.h"

// SDL 2.26's Emscripten audio calls these library functions without asking for them.
EM_JS_DEPS(pomwick_sdl_audio, "$autoResumeAudioContext,$dynCall");

namespace pw {
namespace {
constexpr float kFrame = 1.f / 60.f;
constexpr float kCssDpi = 96;   // a CSS pixel is 1/96 inch

// What the bridge (Module.pomwickText) has for the game: one change at a time, malloc'd, or null.
char* takeTextOp() {
    return static_cast<char*>(EM_ASM_PTR({
        const op = Module.pomwickText ? Module.pomwickText.take() : null;
        return op === null ? 0 : stringToNewUTF8(op);
    }));
}

class BrowserBackend final : public EngineBackend {
public:
    BrowserBackend(BackendOptions o, SDL_Window* w) : m_options(std::move(o)), m_window(w) {
        emscripten_set_visibilitychange_callback(this, false, &BrowserBackend::visibilityChanged);
        emscripten_set_beforeunload_callback(this, &BrowserBackend::leaving);
    }
    ~BrowserBackend() override {
        emscripten_set_visibilitychange_callback(nullptr, false, nullptr);
        emscripten_set_beforeunload_callback(nullptr, nullptr);
        hideTextField();
        SDL_DestroyWindow(m_window);
        SDL_Quit();
    }

    Result<std::unique_ptr<Renderer>> createRenderer() override { return Renderer::forWindow(m_window); }
    std::unique_ptr<AudioSystem> openAudio() override;
    float dpi() const override {
        return m_options.dpi > 0 ? m_options.dpi : float(kCssDpi * emscripten_get_device_pixel_ratio());
    }
    std::optional<LocalTime> fixedLocalTime() const override { return std::nullopt; }
    std::uint64_t defaultSeed() const override { return 0; }
    std::string defaultLocale() const override {
        char* tag = static_cast<char*>(EM_ASM_PTR({ return stringToNewUTF8(Module.pomwickPage.locale()); }));
        std::string out = tag ? tag : "";
        std::free(tag);
        return out;   // a BCP 47 tag ("ja-JP", "zh-Hant-TW"): parseLocale reads those
    }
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
        renderer.present();
        placeTextField(renderer);
    }
    void pace() override {}   // the browser calls the next frame when the display wants one
    void keepScreenOn(bool on) override { EM_ASM({ Module.pomwickPage.keepScreenOn(!!$0); }, on); }

    std::unique_ptr<Gallery> openGallery() override { return std::make_unique<BrowserGallery>(); }
    std::unique_ptr<FileSharer> openFileSharer() override { return std::make_unique<BrowserFileSharer>(); }
    std::function<void(const std::string&)> addressOpener() override {
        return [](const std::string& address) { EM_ASM({ Module.pomwickPage.open(UTF8ToString($0)); }, address.c_str()); };
    }

private:
    void pointerEvent(const SDL_Event& ev, Input& input);
    void textOps(Input& input);
    void placeTextField(Renderer& renderer);
    void hideTextField();
    void goneAway() {
        // Between frames, from the page's own event: once hidden, the page gets no more frames.
        if (m_events) m_events->toBackground();
        BrowserStorage::persistFolder();
    }
    static EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        if (e->hidden) static_cast<BrowserBackend*>(self)->goneAway();
        return EM_FALSE;
    }
    static const char* leaving(int, const void*, void* self) {
        static_cast<BrowserBackend*>(self)->goneAway();
        return nullptr;   // no "leave this page?" question
    }

    BackendOptions m_options;
    SDL_Window* m_window;
    BackendEvents* m_events = nullptr;   // the engine, once it polls
    Input* m_input = nullptr;
    std::uint64_t m_lastTicks = 0;
    std::int64_t m_firstFinger = -1;   // the touch that drives the pointer; -1 while no finger is down
    bool m_fieldShown = false;
    std::string m_fieldRects;   // as last sent to the page
};

std::unique_ptr<AudioSystem> BrowserBackend::openAudio() {
    // Web Audio: the context starts suspended and runs from the first touch (browser_backend.js).
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto a = createDeviceAudio();
        if (a) return std::move(*a);
        logWarning("no sound: " + a.error());
    }
    return std::make_unique<RecordingAudioSystem>();
}

void BrowserBackend::pointerEvent(const SDL_Event& ev, Input& input) {
    // SDL gives the mouse in CSS pixels of the canvas; the game works in its drawing pixels.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &pw, &ph);
    const float k = ww > 0 ? float(pw) / float(ww) : 1.f;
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
        Vec2 p{ev.tfinger.x * float(pw), ev.tfinger.y * float(ph)};
        if (ev.type == SDL_FINGERDOWN) input.pointerDown(p);
        else if (ev.type == SDL_FINGERMOTION) input.pointerMove(p);
        else { input.pointerUp(p); m_firstFinger = -1; }
        break;
    }
    }
}

void BrowserBackend::textOps(Input& input) {
    while (char* op = takeTextOp()) {
        switch (op[0]) {
        case 't': input.textInput(op + 1); break;
        case 'c': input.textEditing(op + 1); break;
        case 'b': input.backspace(); break;
        case 'e': input.enter(); break;
        case 'k': input.backKey(); break;
        default: break;
        }
        std::free(op);
    }
}

void BrowserBackend::pollEvents(Input& input, BackendEvents& engine) {
    m_events = &engine;
    m_input = &input;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT: engine.closed(); break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(SDL_GetRenderer(m_window), &w, &h);
                engine.resized(w, h);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: pointerEvent(ev, input); break;
        case SDL_KEYDOWN:
            // Keys reach SDL only while the canvas has the focus: typing goes through the bridge.
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) input.backKey();
            // Ctrl (Cmd) with Z undoes, with Shift+Z or Y redoes, as on the desktop.
            if ((ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
                if (ev.key.keysym.sym == SDLK_z)
                    input.command((ev.key.keysym.mod & KMOD_SHIFT) != 0 ? Input::Command::Redo : Input::Command::Undo);
                else if (ev.key.keysym.sym == SDLK_y)
                    input.command(Input::Command::Redo);
            }
            break;
        default: break;
        }
    }
    textOps(input);
}

void BrowserBackend::placeTextField(Renderer& renderer) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const float k = renderer.width() > 0 ? float(ww) / float(renderer.width()) : 1.f;
    // The fields shown, in the canvas's CSS pixels: a tap on one focuses the input element inside
    // the tap itself, as a phone wants before it opens its keyboard (sent only when they move).
    std::string rects;
    for (const HitItem& h : renderer.hitItems()) {
        if (!h.node || !h.node->inputField()) continue;
        Rect r = h.screen.intersect(h.clip);
        rects += std::to_string(int(r.x * k)) + ',' + std::to_string(int(r.y * k)) + ',' + std::to_string(int(r.w * k)) + ',' +
                 std::to_string(int(r.h * k)) + ',' + (h.node->inputField()->digitsOnly ? '1' : '0') + ';';
    }
    if (rects != m_fieldRects) {
        m_fieldRects = rects;
        EM_ASM({ if (Module.pomwickText) Module.pomwickText.fields(UTF8ToString($0)); }, rects.c_str());
    }
    EM_ASM({ if (Module.pomwickText) Module.pomwickText.frame(); });
    Node* field = m_input ? m_input->focusedField() : nullptr;
    if (!field || !field->inputField()) {
        hideTextField();
        return;
    }
    // Where the field is drawn, in drawing pixels, then in the page's CSS pixels.
    Rect r;
    bool found = false;
    for (const HitItem& h : renderer.hitItems())
        if (h.node.get() == field) { r = h.screen.intersect(h.clip); found = true; break; }
    if (!found) {
        Rect w = field->worldRect();
        Camera cam = renderer.mainCamera();
        Vec2 a = cam.toScreen({w.x, w.y + w.h}), b = cam.toScreen({w.x + w.w, w.y});
        r = {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    const InputField& in = *field->inputField();
    EM_ASM({
        const rect = Module.canvas.getBoundingClientRect();
        Module.pomwickText.show(rect.left + $0, rect.top + $1, $2, $3, UTF8ToString($4), !!$5);
    }, r.x * k, r.y * k, r.w * k, r.h * k, in.text.c_str(), in.digitsOnly);
    m_fieldShown = true;
}

void BrowserBackend::hideTextField() {
    if (!m_fieldShown) return;
    m_fieldShown = false;
    EM_ASM({ if (Module.pomwickText) Module.pomwickText.hide(); });
}

} // namespace

Result<std::unique_ptr<EngineBackend>> createBrowserBackend(const BackendOptions& o) {
    // Keys from the canvas only, so SDL neither sees nor cancels what is typed into the bridge.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0) return fail("cannot start SDL: ", SDL_GetError());
    // The page sizes the canvas (CSS); a resizable window follows it, in device pixels.
    SDL_Window* w = SDL_CreateWindow("Pomwick", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, o.width, o.height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        std::string why = SDL_GetError();
        SDL_Quit();
        return fail("cannot open the canvas: ", why);
    }
    return std::unique_ptr<EngineBackend>(new BrowserBackend(o, w));
}

} // namespace pw
