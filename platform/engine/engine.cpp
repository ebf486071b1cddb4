#include "platform/engine/engine.h"

#include <cmath>
#include <unistd.h>

#include "platform/base/log.h"
#include "platform/gifrec/screen_gif_recorder.h"
#include "platform/prefs/data_dir.h"
#include "platform/services/desktop_capture.h"
#include "platform/prefs/store_recovery.h"

namespace pw {
namespace {
ColliderId toId(std::uint64_t v) { return {std::uint32_t(v & 0xffffffffu), std::uint32_t(v >> 32)}; }
std::uint64_t fromId(ColliderId id) { return (std::uint64_t(id.generation) << 32) | id.index; }

BackendOptions backendOptions(const EngineOptions& o) {
    return {o.width, o.height, o.sizeGiven, o.dpi, o.dataDir, o.resourceRoot / "UI" / "AppIcon.png"};
}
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
    m_backend.reset();   // last: it ends SDL
}

Result<std::unique_ptr<Engine>> Engine::create(EngineOptions o, const ControllerRegistry& registry) {
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    if (o.cacheDir.empty()) o.cacheDir = o.dataDir / "cache";
    std::unique_ptr<Engine> e(new Engine(o));

    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // Never stops the game: a damaged store is kept aside and what it still holds is copied into
    // a fresh one; without any store the game runs and says that nothing will be kept.
    OpenedStore opened = openStoreForGame(o.dataDir / kPrefsFileName);
    e->m_prefs = std::make_unique<PrefStore>(std::move(opened.store));

    auto backend = o.headless ? createHeadlessBackend(backendOptions(o)) : createWindowBackend(backendOptions(o));
    if (!backend) return fail(backend.error());
    e->m_backend = std::move(*backend);
    EngineBackend& b = *e->m_backend;
    if (o.locale.empty()) o.locale = e->m_options.locale = b.defaultLocale();

    auto r = b.createRenderer();
    if (!r) return fail(r.error());
    e->m_renderer = std::move(*r);
    e->m_audio = b.openAudio();
    e->m_recording = dynamic_cast<RecordingAudioSystem*>(e->m_audio.get());

    DeviceOptions dev;
    dev.dataDir = o.dataDir;
    dev.locale = o.locale;
    dev.headless = !b.shown();
    dev.allowedAddresses = o.allowedAddresses;
    dev.fixedTime = b.fixedLocalTime();
    dev.dpi = b.dpi();
    dev.width = e->m_renderer->width();
    dev.height = e->m_renderer->height();
    e->m_device = std::make_unique<Device>(dev);
    e->m_device->onKeepScreenOn([&b](bool on) { b.keepScreenOn(on); });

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
    std::uint64_t seed = o.seed ? o.seed : b.defaultSeed();
    e->m_random = RandomSource(seed ? seed : RandomSource::systemSeed());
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
    e->m_capture = std::make_unique<DesktopCapture>(*e->m_device, e->m_routines, e->m_clock, b.shown());
    s.gallery = &e->m_capture->gallery;
    s.shareKit = &e->m_capture->shareKit;
    s.overlay = &e->m_capture->shareKit.overlay();
    s.frameGrabber = &e->m_capture->grabber;
    e->m_gifRecorder = makeScreenGifRecorder(*e->m_renderer, *e->m_device, b.fixedClock());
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

void Engine::closed() {
    background();
    m_closed = true;
}

void Engine::toBackground() { background(); }

void Engine::resized(int width, int height) {
    m_renderer->resize(width, height);
    m_device->setScreenSize(m_renderer->width(), m_renderer->height());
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
    m_backend->pollEvents(m_input, *this);
    FrameTime t = m_clock.advance(m_backend->frameDelta());
    m_input.process(m_renderer->hitItems(), m_renderer->mainCamera(), t);
    m_gate->update();
    m_screens->update(t);
    m_routines.tick(t, RoutineRunner::Phase::Update);
    m_tweens.tick(t);
    advanceAnimations(t);
    syncPhysics();
    m_audio->update(t.realDelta);
    m_renderer->drawFrame({m_screens->root(), &m_screens->persistentRoot()});
    m_gifRecorder->frameDrawn(t);   // reads the frame back, so before presenting it
    m_capture->grabber.frameDrawn(*m_renderer);
    // Drawn after the GIF's frame and the screenshots were taken: notices are not in them.
    m_renderer->drawOver(m_capture->shareKit.overlay());
    m_renderer->drawOver(m_gate->root());   // the parental gate, over everything
    m_backend->present(*m_renderer);
    m_screenLog.frameDrawn(*m_screens, t.frame);
    m_routines.tick(t, RoutineRunner::Phase::EndOfFrame);
    m_screens->safePoint();
    if (t.frame % 60 == 0) m_renderer->collectGarbage();
}

int Engine::run() {
    while (!quitRequested()) {
        step();
        m_backend->pace();
    }
    background();
    return 0;
}

} // namespace pw
