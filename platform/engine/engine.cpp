// SPDX-License-Identifier: MIT
#include "platform/engine/engine.h"
#include "platform/engine/focus_ring.h"

#include <glib.h>

#include <cmath>
#include <unistd.h>

#include "platform/base/allocator.h"
#include "platform/base/log.h"
#include "platform/gifrec/screen_gif_recorder.h"
#include "platform/prefs/data_dir.h"
#include "platform/services/desktop_capture.h"
#include "platform/prefs/store_recovery.h"

namespace pw {
namespace {
ColliderId toId(std::uint64_t v) { return {std::uint32_t(v & 0xffffffffu), std::uint32_t(v >> 32)}; }
std::uint64_t fromId(ColliderId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

constexpr std::size_t kGiveBackAfterBytes = 4u << 20;
// Frames a screen must show nothing new before the loop sleeps: past the renderer's clean-up of
// unused copies (every 60 frames) and the screen manager's memory given back, and long enough
// that anything changing more often than every two seconds keeps the frames coming.
constexpr int kStillFramesBeforeSleep = 120;
// While an opener runs, its end is looked for this often.
constexpr double kOpenerCheckSeconds = 0.25;
// After a sleep the frame covers all of it, up to this.
constexpr float kLongestSleptFrame = 3600;

BackendOptions backendOptions(const EngineOptions& o) {
    return {o.width, o.height, o.sizeGiven, o.dpi, o.dataDir, o.resourceRoot / "UI" / "AppIcon.png"};
}
} // namespace

Engine::Engine(EngineOptions o) : m_options(std::move(o)) {
    // The newest engine on a thread is what game code there reaches between frames too.
    GameContext::makeCurrent(&m_options.game);
}

Engine::~Engine() {
    {
        Scope in(*this);
        // Controllers go before the systems they use.
        m_screens.reset();
        m_focusRing.reset();
        m_gate.reset();
        m_gifRecorder.reset();
        m_renderer.reset();
        m_text.reset();
        m_audio.reset();
        m_backend.reset();   // last: it ends SDL
    }
    // Once the scope above has put back what it found, which may be this engine itself.
    GameContext::release(&m_options.game);
}

Result<std::unique_ptr<Engine>> Engine::create(EngineOptions o, const ControllerRegistry& registry) {
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    // The desktop's cache folder ($XDG_CACHE_HOME, else ~/.cache), as GLib reads it: a cache
    // is not saved data, and backups of the data folder need not carry it.
    if (o.cacheDir.empty()) o.cacheDir = std::filesystem::path(g_get_user_cache_dir()) / "pomwick";
    limitAllocatorHeaps();
    std::unique_ptr<Engine> e(new Engine(o));
    e->m_registry = &registry;
    Scope in(*e);

    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // Never stops the game: a damaged store is kept aside and what it still holds is copied into
    // a fresh one; without any store the game runs and says that nothing will be kept.
    OpenedStore opened = openStoreForGame(o.dataDir / kPrefsFileName);
    e->m_prefs = std::make_unique<PrefStore>(std::move(opened.store));

#ifdef __EMSCRIPTEN__
    auto backend = o.headless ? createHeadlessBackend(backendOptions(o)) : createBrowserBackend(backendOptions(o));
#else
    auto backend = o.headless ? createHeadlessBackend(backendOptions(o)) : createWindowBackend(backendOptions(o));
#endif
    if (!backend) return fail(backend.error());
    e->m_backend = std::move(*backend);
    if (Status s = e->openOutputs(); !s) return fail(s.error());
    if (Status s = e->openText(); !s) return fail(s.error());
    e->wireServices();

    e->m_screens->load(o.firstScreen);
    e->m_screens->safePoint();
    if (!e->m_screens->lastError().empty()) return fail(e->m_screens->lastError());
    return e;
}

Status Engine::openOutputs() {
    EngineBackend& b = *m_backend;
    if (m_options.locale.empty()) m_options.locale = b.defaultLocale();
    auto r = b.createRenderer();
    if (!r) return fail(r.error());
    m_renderer = std::move(*r);
    m_audio = b.openAudio();
    m_recording = dynamic_cast<RecordingAudioSystem*>(m_audio.get());

    DeviceOptions dev;
    dev.dataDir = m_options.dataDir;
    dev.locale = m_options.locale;
    dev.headless = !b.shown();
    dev.allowedAddresses = m_options.allowedAddresses;
    dev.fixedTime = b.fixedLocalTime();
    dev.dpi = b.dpi();
    dev.width = m_renderer->width();
    dev.height = m_renderer->height();
    m_device = std::make_unique<Device>(dev);
    m_device->onKeepScreenOn([&b](bool on) { b.keepScreenOn(on); });
    if (auto opener = b.addressOpener()) m_device->onOpenAddress(std::move(opener));
    return {};
}

Status Engine::openText() {
    TextConfig tc;
    tc.cacheDir = m_options.cacheDir;
    tc.systemFonts = !m_options.headless;
    // The font index is only a cache: without a writable cache folder it goes to the temp folder,
    // so the game still starts and can say that nothing will be kept.
    std::error_code ec;
    std::filesystem::create_directories(tc.cacheDir, ec);
    if (ec) tc.cacheDir = std::filesystem::temp_directory_path(ec) / ("pomwick-cache-" + std::to_string(getuid()));
    auto text = TextRenderer::create(tc);
    if (!text) return fail("cannot set up the fonts: ", text.error());
    m_text = std::move(*text);
    m_renderer->setTextRenderer(m_text.get());
    return {};
}

void Engine::wireServices() {
    m_resources = std::make_unique<Resources>(m_options.resourceRoot);
    m_physics = std::make_unique<PhysicsWorld>();
    std::uint64_t seed = m_options.seed ? m_options.seed : m_backend->defaultSeed();
    m_random = RandomSource(seed ? seed : RandomSource::systemSeed());
    m_gate = std::make_unique<ParentalGate>(m_input, m_clock, m_tweens, *m_resources, m_random,
                                            [this] { return m_prefs.get(); });
    m_focusRing = std::make_unique<FocusRing>(*m_resources);
    m_device->setAddressGate([gate = m_gate.get()](std::function<void()> pass) { return gate->ask(std::move(pass)); });
    m_capture = std::make_unique<DesktopCapture>(*m_device, m_routines, m_clock, m_backend->shown(), m_backend->openGallery(),
                                                m_backend->openFileSharer());
    m_gifRecorder = makeScreenGifRecorder(*m_renderer, *m_device, m_backend->fixedClock());

    Services& s = m_services;
    s.clock = &m_clock;
    s.routines = &m_routines;
    s.tweens = &m_tweens;
    s.resources = m_resources.get();
    s.input = &m_input;
    s.audio = m_audio.get();
    s.prefs = m_prefs.get();
    s.device = m_device.get();
    s.physics = m_physics.get();
    s.colliderOwners = &m_colliderOwners;
    s.renderer = m_renderer.get();
    s.random = &m_random;
    s.parentalGate = m_gate.get();
    s.gallery = m_capture->gallery.get();
    s.shareKit = &m_capture->shareKit;
    s.overlay = &m_capture->shareKit.overlay();
    s.frameGrabber = &m_capture->grabber;
    s.gifRecorder = m_gifRecorder.get();
    s.game = &m_options.game;
    m_screens = std::make_unique<ScreenManager>(s, *m_registry);
    s.screens = m_screens.get();
}

std::vector<Node*> Engine::roots() {
    return {m_screens->root(), &m_screens->persistentRoot(), &m_capture->shareKit.overlay(), &m_gate->root()};
}

bool Engine::quitRequested() const { return m_closed || m_device->quitRequested(); }

void Engine::background() {
    Scope in(*this);
    m_screens->background();
    m_gate->saveState();
}

Status Engine::restart(const std::string& locale, bool killed) {
    Scope in(*this);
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
    m_gate->loadState();   // what the gate kept, as a new launch reads it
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

void Engine::closed() {
    background();
    m_closed = true;
}

void Engine::toBackground() { background(); }

void Engine::setHidden(bool on) {
    if (on == m_hidden) return;
    Scope in(*this);
    m_hidden = on;
    if (on) background();
    m_audio->suspend(on);
    m_clock.setSuspended(on);
}

void Engine::resized(int width, int height) {
    m_renderer->resize(width, height);
    m_device->setScreenSize(m_renderer->width(), m_renderer->height());
}

void Engine::advanceAnimations(const FrameTime& t) {
    m_animating = false;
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
            // A clip of one picture, or one that has ended, shows nothing new from here on.
            if (count > 1 && (c.loop || f < count - 1)) m_animating = true;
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
    std::map<std::uint64_t, NodeRef>& owners = m_colliderOwners;   // kept: presses resolve through it
    owners.clear();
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
            m_physics->setPose(toId(c->physicsId), w.position.x, w.position.y, w.scale.x, w.scale.y, w.rotation);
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
    Scope in(*this);
    m_backend->pollEvents(m_input, *this);
    // Input may change things after the frame is shown (a routine at the end of the frame):
    // the frames after it count as not still.
    const bool touched = !m_input.idle();
    FrameTime t = m_clock.advance(m_backend->frameDelta(), m_slept ? kLongestSleptFrame : 0.1f);
    m_slept = false;
    m_input.process(m_renderer->hitItems(), m_renderer->mainCamera(), t);
    m_gate->update(t);
    m_device->reapOpeners();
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
    m_focusRing->update(m_input, t);
    m_renderer->drawOver(m_focusRing->root());   // and the keyboard's focus, on the gate's digits too
    m_backend->present(*m_renderer);
    m_stillFrames = m_renderer->presentedLastFrame() || touched ? 0 : m_stillFrames + 1;
    m_screenLog.frameDrawn(*m_screens, t.frame);
    m_routines.tick(t, RoutineRunner::Phase::EndOfFrame);
    m_screens->safePoint();
    // Copies an animation drew at passing sizes go a moment after it ends; the memory they held is
    // given back then, when a screen stands still, not kept in the heap until the next screen change.
    if (t.frame % 60 == 0 && m_renderer->collectGarbage() >= kGiveBackAfterBytes) releaseFreedMemory();
}

double Engine::quietSeconds() const {
    if (m_stillFrames < kStillFramesBeforeSleep || m_animating || m_tweens.count() > 0 || !m_input.idle() ||
        m_screens->busy() || m_gate->shown() || m_gifRecorder->recording() || m_gifRecorder->saving() ||
        m_capture->grabber.waiting() || quitRequested())
        return 0;
    const float gameRate = m_clock.gameTimeHeld() || m_clock.suspended() ? 0.f : m_clock.timeScale();
    double wait = m_routines.secondsToNextWake(gameRate);
    if (m_device->openersRunning() > 0) wait = std::min(wait, kOpenerCheckSeconds);
    return wait;
}

int Engine::run() {
    while (!quitRequested()) {
        step();
        // A still screen draws and shows nothing: the loop sleeps until input, a timer or the
        // window system wakes it. A fixed clock (headless) never sleeps.
        const double quiet = m_backend->fixedClock() ? 0 : quietSeconds();
        if (quiet > 0) {
            m_backend->waitForEvents(quiet);
            m_slept = true;
        } else {
            m_backend->pace();
        }
    }
    background();
    return 0;
}

} // namespace pw
