#include "platform/engine/engine.h"

#include <SDL.h>

#include <cmath>
#include <unistd.h>

#include "platform/audio/device_audio.h"
#include "platform/base/log.h"
#include "platform/engine/desktop_window.h"
#include "platform/gifrec/screen_gif_recorder.h"
#include "platform/prefs/data_dir.h"
#include "platform/services/desktop_capture.h"
#include "platform/prefs/store_recovery.h"

namespace pw {
namespace {
constexpr float kFrame = 1.f / 60.f;

ColliderId toId(std::uint64_t v) { return {std::uint32_t(v & 0xffffffffu), std::uint32_t(v >> 32)}; }
std::uint64_t fromId(ColliderId id) { return (std::uint64_t(id.generation) << 32) | id.index; }
} // namespace

Engine::Engine(EngineOptions o) : m_options(std::move(o)) {}

Engine::~Engine() {
    // Controllers go before the systems they use.
    m_screens.reset();
    m_gate.reset();
    m_gifRecorder.reset();
    m_renderer.reset();
    m_text.reset();
    m_audio.reset();
    m_desktop.reset();
    SDL_Quit();
}

Result<std::unique_ptr<Engine>> Engine::create(EngineOptions o, const ControllerRegistry& registry) {
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.cacheDir.empty()) o.cacheDir = o.dataDir / "cache";
    if (o.headless && o.locale.empty()) o.locale = "en_US.UTF-8";
    std::unique_ptr<Engine> e(new Engine(o));

    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // Never stops the game: a damaged store is kept aside and what it still holds is copied into
    // a fresh one; without any store the game runs and says that nothing will be kept.
    OpenedStore opened = openStoreForGame(o.dataDir / kPrefsFileName);
    e->m_prefs = std::make_unique<PrefStore>(std::move(opened.store));

    Uint32 flags = SDL_INIT_EVENTS | (o.headless ? 0 : SDL_INIT_VIDEO);
    if (SDL_Init(flags) != 0) return fail("cannot start SDL: ", SDL_GetError());
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Only an open editor holds the screen saver off (Device::keepScreenOn).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    DeviceOptions dev;
    dev.dataDir = o.dataDir;
    dev.locale = o.locale;
    dev.headless = o.headless;
    dev.allowedAddresses = o.allowedAddresses;
    if (o.headless) {
        dev.fixedTime = LocalTime{2026, 6, 1, 10, 0, 0};
        dev.dpi = o.dpi > 0 ? o.dpi : 320;
        auto r = Renderer::headless(o.width, o.height);
        if (!r) return fail(r.error());
        e->m_renderer = std::move(*r);
        auto rec = std::make_unique<RecordingAudioSystem>();
        e->m_recording = rec.get();
        e->m_audio = std::move(rec);
    } else {
        auto win = DesktopWindow::open({o.dataDir, o.resourceRoot / "UI" / "AppIcon.png", o.width, o.height, o.sizeGiven});
        if (!win) return fail(win.error());
        e->m_desktop = std::move(*win);
        auto r = Renderer::forWindow(e->m_desktop->sdl());
        if (!r) return fail(r.error());
        e->m_renderer = std::move(*r);
        float ddpi = 0;
        dev.dpi = o.dpi > 0 ? o.dpi : (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 ? ddpi : 160);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            auto a = createDeviceAudio();
            if (a) e->m_audio = std::move(*a);
            else logWarning("no sound: " + a.error());
        }
        if (!e->m_audio) {
            auto rec = std::make_unique<RecordingAudioSystem>();
            e->m_recording = rec.get();
            e->m_audio = std::move(rec);
        }
    }
    dev.width = e->m_renderer->width();
    dev.height = e->m_renderer->height();
    e->m_device = std::make_unique<Device>(dev);
    if (!o.headless) e->m_device->onKeepScreenOn([](bool on) { DesktopWindow::holdScreenSaver(on); });

    TextConfig tc;
    tc.cacheDir = o.cacheDir;
    // The font index is only a cache: without a writable data folder it goes to the temp folder,
    // so the game still starts and can say that nothing will be kept.
    std::filesystem::create_directories(tc.cacheDir, ec);
    if (ec) tc.cacheDir = std::filesystem::temp_directory_path(ec) / ("pomwick-cache-" + std::to_string(getuid()));
    auto text = TextRenderer::create(tc);
    if (!text) return fail("cannot set up the fonts: ", text.error());
    e->m_text = std::move(*text);
    e->m_renderer->setTextRenderer(e->m_text.get());

    e->m_resources = std::make_unique<Resources>(o.resourceRoot);
    e->m_physics = std::make_unique<PhysicsWorld>();
    e->m_random = RandomSource(o.seed ? o.seed : o.headless ? 1 : RandomSource::systemSeed());
    e->m_gate = std::make_unique<ParentalGate>(e->m_input, e->m_clock, e->m_tweens, *e->m_resources, e->m_random);
    e->m_device->setAddressGate([gate = e->m_gate.get()](std::function<void()> pass) { return gate->ask(std::move(pass)); });

    Services& s = e->m_services;
    s.clock = &e->m_clock;
    s.routines = &e->m_routines;
    s.tweens = &e->m_tweens;
    s.resources = e->m_resources.get();
    s.input = &e->m_input;
    s.audio = e->m_audio.get();
    s.prefs = e->m_prefs.get();
    s.device = e->m_device.get();
    s.physics = e->m_physics.get();
    s.renderer = e->m_renderer.get();
    s.random = &e->m_random;
    s.parentalGate = e->m_gate.get();
    e->m_capture = std::make_unique<DesktopCapture>(*e->m_device, e->m_routines, e->m_clock, !o.headless);
    s.gallery = &e->m_capture->gallery;
    s.shareKit = &e->m_capture->shareKit;
    s.overlay = &e->m_capture->shareKit.overlay();
    s.frameGrabber = &e->m_capture->grabber;
    e->m_gifRecorder = makeScreenGifRecorder(*e->m_renderer, *e->m_device, o.headless);
    s.gifRecorder = e->m_gifRecorder.get();
    e->m_registry = &registry;
    e->m_screens = std::make_unique<ScreenManager>(s, registry);
    s.screens = e->m_screens.get();

    e->m_screens->load(o.firstScreen);
    e->m_screens->safePoint();
    if (!e->m_screens->lastError().empty()) return fail(e->m_screens->lastError());
    return e;
}

std::vector<Node*> Engine::roots() {
    return {m_screens->root(), &m_screens->persistentRoot(), &m_capture->shareKit.overlay(), &m_gate->root()};
}

bool Engine::quitRequested() const { return m_closed || m_device->quitRequested(); }

void Engine::background() {
    m_screens->background();
}

Status Engine::restart(const std::string& locale, bool killed) {
    // As a quit: the game saves on its way to the background. A killed process never gets there.
    if (!killed) background();
    m_gate->cancel();
    // The old tree goes first: its controllers tear down before the new ones are made.
    m_services.screens = nullptr;
    m_screens.reset();
    m_gifRecorder->clear();
    // The store is closed and opened again, so the new launch sees only what reached the file;
    // writes still pending are dropped as a process ending drops them.
    m_services.prefs = nullptr;
    m_prefs.reset();
    m_prefs = std::make_unique<PrefStore>(openStoreForGame(m_options.dataDir / kPrefsFileName).store);
    m_services.prefs = m_prefs.get();
    m_clock.setTimeScale(1);
    if (!locale.empty()) m_device->setLocale(locale);
    m_device->clearQuit();
    m_screens = std::make_unique<ScreenManager>(m_services, *m_registry);
    m_services.screens = m_screens.get();
    m_screens->load(m_options.firstScreen);
    m_screens->safePoint();
    if (!m_screens->lastError().empty()) return fail(m_screens->lastError());
    return {};
}

void Engine::pollEvents() {
    if (m_options.headless) return;
    SDL_Event ev;
    const float k = m_desktop->pixelScale();
    while (SDL_PollEvent(&ev)) {
        if (m_desktop->handle(ev)) continue;
        switch (ev.type) {
        case SDL_QUIT:
            background();
            m_closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                m_renderer->resize(ev.window.data1, ev.window.data2);
                m_device->setScreenSize(m_renderer->width(), m_renderer->height());
            } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                background();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: background(); break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) m_input.pointerDown({ev.button.x * k, ev.button.y * k});
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) m_input.pointerUp({ev.button.x * k, ev.button.y * k});
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) m_input.pointerMove({ev.motion.x * k, ev.motion.y * k});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only the first finger counts: the game is played with one touch at a time.
            std::int64_t& first = m_firstFinger;
            if (ev.type == SDL_FINGERDOWN && first == -1) first = ev.tfinger.fingerId;
            if (ev.tfinger.fingerId != first) break;
            Vec2 p{ev.tfinger.x * m_renderer->width(), ev.tfinger.y * m_renderer->height()};
            if (ev.type == SDL_FINGERDOWN) m_input.pointerDown(p);
            else if (ev.type == SDL_FINGERMOTION) m_input.pointerMove(p);
            else { m_input.pointerUp(p); first = -1; }
            break;
        }
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) m_input.backKey();
            else if (ev.key.keysym.sym == SDLK_BACKSPACE) m_input.backspace();
            else if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) m_input.enter();
            break;
        case SDL_TEXTINPUT: m_input.textInput(ev.text.text); break;
        case SDL_TEXTEDITING: m_input.textEditing(ev.edit.text); break;
        default: break;
        }
    }
    // Typing goes to the focused field; the IME opens only then.
    bool want = m_input.focusedField() != nullptr;
    if (want != bool(SDL_IsTextInputActive())) {
        if (want) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}

void Engine::advanceAnimations(const FrameTime& t) {
    auto walk = [&](Node* root) {
        if (!root) return;
        root->visit([&](Node& n) {
            AnimationPlayer* a = n.animation();
            if (!a || !a->playing || !a->clip || !n.activeInHierarchy()) return;
            const AnimationClip& c = *a->clip;
            a->time += t.gameDelta;
            int count = int(c.frames.size());
            int f = int(std::floor(a->time * c.fps));
            f = c.loop ? f % count : std::min(f, count - 1);
            Picture& p = n.addPicture();
            if (p.sprite != c.frames[f]) p.setSprite(c.frames[f]);
        });
    };
    walk(m_screens->root());
    walk(&m_screens->persistentRoot());
}

void Engine::syncPhysics() {
    // The kept NodeRefs hold each owner's key, so an overlap reported below names no other node.
    std::map<std::uint64_t, NodeRef> seen;
    std::map<std::uint64_t, NodeRef> owners;
    auto walk = [&](Node* root) {
        if (!root) return;
        root->visit([&](Node& n) {
            BoxCollider* c = n.collider();
            if (!c || n.pendingDestroy()) return;
            if (c->physicsId == 0 || !m_physics->contains(toId(c->physicsId))) {
                BoxDef def;
                def.size = {c->size.x, c->size.y};
                def.offset = {c->offset.x, c->offset.y};
                def.trigger = c->trigger;
                c->physicsId = fromId(m_physics->addBox(n.ref().key(), def));
            }
            WorldTransform w = n.world();
            m_physics->setPose(toId(c->physicsId), w.position.x, w.position.y, w.scale.x, w.scale.y);
            m_physics->setEnabled(toId(c->physicsId), n.activeInHierarchy());
            NodeRef r = n.ref();
            owners[r.key()] = r;
            seen[c->physicsId] = std::move(r);
        });
    };
    walk(m_screens->root());
    walk(&m_screens->persistentRoot());
    for (auto& [id, owner] : m_colliders) {
        if (!seen.count(id)) {
            m_physics->remove(toId(id));
            owners.emplace(owner.key(), owner);   // a pair that ends now may name it
        }
    }
    m_physics->step();
    auto ownerNode = [&](std::uint64_t key) -> Node* {
        auto it = owners.find(key);
        return it == owners.end() ? nullptr : it->second.get();
    };
    for (const OverlapEvent& e : m_physics->takeOverlapEvents()) {
        Node* trigger = ownerNode(e.triggerOwner);
        Node* other = ownerNode(e.otherOwner);
        if (!trigger || !trigger->collider()) continue;
        auto& cb = e.kind == OverlapEvent::Kind::Begin ? trigger->collider()->onOverlapBegin : trigger->collider()->onOverlapEnd;
        if (cb && other) cb(*other);
        else if (cb && e.kind == OverlapEvent::Kind::End) {
            // The other node is gone; an end still tells the trigger it is clear.
            cb(*m_goneNode);
        }
    }
    m_colliders.swap(seen);
}

void Engine::step() {
    pollEvents();
    float dt = kFrame;
    if (!m_options.headless) {
        std::uint64_t now = SDL_GetTicks64();
        dt = m_lastTicks == 0 ? kFrame : float(now - m_lastTicks) / 1000.f;
        m_lastTicks = now;
    }
    FrameTime t = m_clock.advance(dt);
    m_input.process(m_renderer->hitItems(), m_renderer->mainCamera(), t);
    m_gate->update();
    m_screens->update(t);
    m_routines.tick(t, RoutineRunner::Phase::Update);
    m_tweens.tick(t);
    advanceAnimations(t);
    syncPhysics();
    m_audio->update(t.realDelta);
    if (m_options.headless && m_options.drawPixelsEvery > 1)
        m_renderer->setDrawPixels(t.frame % std::uint64_t(m_options.drawPixelsEvery) == 0 || m_capture->grabber.waiting() ||
                                  m_gifRecorder->recording());
    m_renderer->drawFrame({m_screens->root(), &m_screens->persistentRoot()});
    m_gifRecorder->frameDrawn(t);   // reads the frame back, so before presenting it
    m_capture->grabber.frameDrawn(*m_renderer);
    // Drawn after the GIF's frame and the screenshots were taken: notices are not in them.
    m_renderer->drawOver(m_capture->shareKit.overlay());
    m_renderer->drawOver(m_gate->root());   // the parental gate, over everything
    if (!m_options.headless) m_renderer->present();
    m_screenLog.frameDrawn(*m_screens, t.frame);
    m_routines.tick(t, RoutineRunner::Phase::EndOfFrame);
    m_screens->safePoint();
    if (t.frame % 60 == 0) m_renderer->collectGarbage();
}

int Engine::run() {
    while (!quitRequested()) {
        std::uint64_t start = SDL_GetTicks64();
        step();
        // Vsync paces a window; otherwise hold the 60 frames per second target.
        std::uint64_t spent = SDL_GetTicks64() - start;
        if (!m_options.headless && spent < 16) SDL_Delay(Uint32(16 - spent));
    }
    background();
    return 0;
}

} // namespace pw
