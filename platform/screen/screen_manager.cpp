// SPDX-License-Identifier: MIT
#include "platform/screen/screen_manager.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/audio_system.h"
#include "platform/base/log.h"
#include "platform/node/tween.h"
#include "platform/render/renderer.h"
#include "platform/screen/layout_builder.h"
#include "platform/screen/layout_check.h"
#include "platform/screen/resources.h"
#include "platform/time/routine.h"

namespace pw {
namespace {
double steadyMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The old screen's pictures are freed, but glibc keeps freed memory in its heaps (one per thread
// that allocated: pictures are decoded on worker threads) until told to give it back. That takes
// 5-30 ms after a big screen, so it waits until the new screen's first frame is on show.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

ScreenManager::ScreenManager(Services& s, const ControllerRegistry& r)
    : m_services(s), m_registry(r), m_builder(std::make_unique<LayoutBuilder>(s, r, [this](std::string_view n) { return layoutJson(n); })),
      m_persistent(std::make_unique<Node>("DontDestroyOnLoad")) {
    m_builder->instantiate = [this](std::string_view prefab, Node& parent) { return instantiate(prefab, parent); };
    m_persistent->setTreeEvents(this);
}

ScreenManager::~ScreenManager() {
    m_root.reset();
    m_persistent.reset();
}

const nlohmann::json* ScreenManager::layoutJson(std::string_view name) {
    if (auto it = m_layouts.find(name); it != m_layouts.end()) return it->second.get();
    std::ifstream in(m_services.resources->layoutFile(name));
    if (!in) return nullptr;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        logError("layout " + std::string(name) + " is not valid JSON");
        return nullptr;
    }
    // A misspelt key or value would be ignored by the builder: the layout is refused instead.
    if (auto faults = checkLayout(j); !faults.empty()) {
        std::string why = "layout " + std::string(name) + ": " + faults.front();
        if (faults.size() > 1) why += " (and " + std::to_string(faults.size() - 1) + " more)";
        logError(why);
        m_layoutFaults[std::string(name)] = why;
        return nullptr;
    }
    // A layout file is {"root": {...}}; the node itself may stand alone too.
    nlohmann::json root = j.contains("root") ? j["root"] : j;
    return m_layouts.emplace(std::string(name), std::make_unique<nlohmann::json>(std::move(root))).first->second.get();
}

void ScreenManager::load(std::string name) {
    m_pending = std::move(name);
    m_pendingRequested = steadyMs();
}

std::shared_ptr<LoadOperation> ScreenManager::loadAsync(std::string name, bool allowActivation) {
    auto op = std::make_shared<LoadOperation>();
    op->m_screen = std::move(name);
    op->allowSceneActivation = allowActivation;
    op->m_requested = steadyMs();
    m_async.push_back(op);
    return op;
}

void ScreenManager::dontDestroyOnLoad(Node& n) {
    if (n.parent() == m_persistent.get()) return;
    if (n.parent()) {
        auto self = n.detach();
        m_persistent->addChild(std::move(self));
    }
}

bool ScreenManager::live(const Node& n) const {
    const Node* top = &n;
    while (top->parent()) top = top->parent();
    return top == m_root.get() || top == m_persistent.get();
}

Node* ScreenManager::instantiate(std::string_view prefab, Node& parent) {
    const nlohmann::json* j = layoutJson(prefab);
    if (!j) {
        logError("no template " + std::string(prefab));
        return nullptr;
    }
    m_builder->clearErrors();
    auto n = m_builder->build(*j);
    Node* made = parent.addChild(std::move(n));
    Status s = m_builder->bind(*made, {m_root.get(), m_persistent.get()});
    if (!s) logError("template " + std::string(prefab) + ": " + s.error());
    if (live(*made) && made->activeInHierarchy()) runLifecycle(*made);
    return made;
}

LayoutDependencies ScreenManager::dependenciesOf(const nlohmann::json& layout) {
    // What each component's values name comes from the component table.
    LayoutDependencies d;
    gatherLayoutDependencies(layout, [this](std::string_view name) { return layoutJson(name); }, d);
    return d;
}

void ScreenManager::prefetch(std::string_view screen) {
    const nlohmann::json* j = layoutJson(screen);
    if (!j) return;
    LayoutDependencies d = dependenciesOf(*j);
    for (const std::string& a : d.atlases) m_services.resources->prefetch(a, screen);
    for (const std::string& p : d.pictures) m_services.resources->prefetch(p);
}

void ScreenManager::stepAsync(LoadOperation& op) {
    Resources& res = *m_services.resources;
    if (!op.m_parsed) {
        op.m_parsed = true;
        const nlohmann::json* j = layoutJson(op.m_screen);
        if (!j) {
            op.m_failed = true;
            op.m_done = true;
            m_lastError = "no screen " + op.m_screen;
            logError(m_lastError);
            return;
        }
        // Gather what the screen will need, so loading it can be spread over frames, and start
        // decoding it all on worker threads meanwhile.
        LayoutDependencies d = dependenciesOf(*j);
        op.m_pictures = std::move(d.pictures);
        op.m_atlases = std::move(d.atlases);
        op.m_animations = std::move(d.animations);
        for (const std::string& a : op.m_atlases) res.prefetch(a, op.m_screen);
        for (const std::string& p : op.m_pictures) res.prefetch(p);
        // A load behind a loading screen has the time to decode on workers what the screen's
        // controllers may show at once from its hidden nodes (a first visit's tutorial), which
        // would otherwise be decoded on the main thread in the screen's first frame. What no
        // node shows by the time the new screen's freed memory is given back goes then.
        if (!op.allowSceneActivation)
            for (const std::string& p : d.hiddenPictures) res.prefetch(p);
        return;
    }
    const std::size_t total = op.m_pictures.size() + op.m_atlases.size() + op.m_animations.size();
    for (int k = 0; k < 8 && op.m_next < total; ++k, ++op.m_next) {
        std::size_t i = op.m_next;
        if (i < op.m_atlases.size()) {
            const std::string& a = op.m_atlases[i];
            if (AtlasRef atlas = res.atlas(std::string_view(a).substr(0, a.find(':')))) {
                for (auto& page : atlas->holdScreenPages(op.m_screen))
                    if (std::find(op.m_pages.begin(), op.m_pages.end(), page) == op.m_pages.end()) op.m_pages.push_back(page);
                op.m_held.push_back(std::move(atlas));
            }
        } else if ((i -= op.m_atlases.size()) < op.m_pictures.size()) {
            op.m_held.push_back(res.picture(op.m_pictures[i]));
        } else {
            op.m_held.push_back(res.animation(op.m_animations[i - op.m_pictures.size()]));
        }
    }
    // Exactly 0.9 once everything is loaded: 0.9f * n / n can round just below it, and the
    // loading screen waits for 0.9 before it lets the screen activate.
    op.m_progress = total == 0 || op.m_next >= total ? 0.9f : 0.9f * float(op.m_next) / float(total);
    // Loaded and waiting to be let in (a loading screen's bar still running): one page a frame
    // goes to the renderer now rather than all of them in the new screen's first frame.
    if (op.m_next >= total && !op.allowSceneActivation && op.m_prepared < op.m_pages.size() && m_services.renderer)
        m_services.renderer->prepare(op.m_pages[op.m_prepared++]);
    if (op.m_next >= total && op.allowSceneActivation && !op.m_activating) {
        op.m_activating = true;
        m_pending = op.m_screen;
        m_pendingRequested = op.m_requested;
    }
}

void ScreenManager::releaseLeavingPages() {
    if (m_leavingPages.empty()) return;
    for (const auto& op : m_async)
        if (!op->m_done && !op->m_activating) return;
    m_leavingPages.clear();
    m_releaseIn = kReleaseAfterFrames;
}

void ScreenManager::update(const FrameTime& t) {
    if (m_releaseIn > 0 && --m_releaseIn == 0) {
        m_services.resources->dropDecodesAhead();
        releaseFreedMemory();
    }
    for (auto& op : m_async)
        if (!op->m_done && !op->m_activating) stepAsync(*op);
    std::erase_if(m_async, [](auto& op) { return op->m_done; });
    releaseLeavingPages();

    std::vector<NodeRef> owners;
    std::vector<Behaviour*> list;
    auto collect = [&](Node* root) {
        if (!root) return;
        root->visit([&](Node& n) {
            if (n.pendingDestroy() || !n.activeSelf()) return;
            for (auto& b : n.behaviours())
                if (b->m_started && !b->m_tornDown) { list.push_back(b.get()); owners.push_back(n.ref()); }
        });
    };
    collect(m_persistent.get());
    collect(m_root.get());
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node* n = owners[i].get();
        if (n && n->activeInHierarchy() && !n->pendingDestroy()) list[i]->onFrame(t);
    }
}

void ScreenManager::safePoint() {
    std::vector<NodeRef> frees;
    frees.swap(m_toFree);
    for (const NodeRef& r : frees) {
        Node* n = r.get();
        if (!n) continue;
        if (n->parent()) n->detach().reset();
        else if (n == m_root.get()) m_root.reset();
    }
    if (!m_pending.empty()) {
        std::string name;
        name.swap(m_pending);
        activate(name);
    }
}

void ScreenManager::activate(const std::string& name) {
    const double activating = steadyMs(), requested = m_pendingRequested;
    const nlohmann::json* j = layoutJson(name);
    if (!j) {
        auto fault = m_layoutFaults.find(name);
        m_lastError = fault != m_layoutFaults.end() ? fault->second : "no screen " + name;
        logError(m_lastError);
        return;
    }
    // The new screen's atlas pages come first (decoded ahead by a prefetch or an asynchronous
    // load, if there was one), so building it finds them, and sprites its controllers set later
    // find theirs; the old screen's pages go once it is gone.
    Resources& res = *m_services.resources;
    res.setShownScreen(name);
    std::vector<std::shared_ptr<Texture>> pages = res.holdScreenPages(name, dependenciesOf(*j).atlases);
    m_builder->clearErrors();
    auto root = m_builder->build(*j);
    // Bound before the old screen goes: a screen whose members or handlers do not bind is never
    // shown (its controllers would run with null members); the old screen stays.
    Status s = m_builder->bind(*root, {m_persistent.get()});
    for (auto& op : m_async)
        if (op->m_activating && op->m_screen == name) {
            op->m_done = true;
            op->m_progress = 1;
            op->m_held.clear();
            op->m_pages.clear();
        }
    if (!s) {
        m_lastError = "screen " + name + ": " + s.error();
        logError(m_lastError);
        root->visit([](Node& n) {
            for (auto& b : n.behaviours()) b->m_tornDown = true;   // never started: nothing to tear down
        });
        res.setShownScreen(m_activeName);
        return;
    }
    m_lastError.clear();
    // The old screen goes first: its controllers drop their references and its nodes are freed.
    if (m_root) {
        m_root->visit([](Node& n) {
            for (auto& b : n.behaviours())
                if (!b->m_tornDown) { b->m_tornDown = true; b->onTeardown(); }
        });
        m_root.reset();
    }
    // A screen shown once (the intro) leaves none of its pictures decoded behind it.
    const nlohmann::json* leaving = m_activeName.empty() ? nullptr : layoutJson(m_activeName);
    const bool leavingForGood = leaving && leaving->value("shownOnce", false);
    m_root = std::move(root);
    m_root->setTreeEvents(this);
    m_activeName = name;
    // The old screen's pages stay while a load it started (the loading screen's) may still take
    // some of them: a page both screens use is then neither decoded nor uploaded again.
    m_leavingPages = std::exchange(m_screenPages, std::move(pages));
    res.unloadUnused(leavingForGood);
    m_releaseIn = kReleaseAfterFrames;
    runLifecycle(*m_root);
    releaseLeavingPages();
    m_change = {m_change.count + 1, requested, activating, steadyMs()};
}

void ScreenManager::runLifecycle(Node& subtree) {
    std::vector<Behaviour*> list;
    std::vector<NodeRef> owners;
    subtree.visit([&](Node& n) {
        if (!n.activeInHierarchy() || n.pendingDestroy()) return;
        for (auto& b : n.behaviours()) { list.push_back(b.get()); owners.push_back(n.ref()); }
    });
    bool outer = !m_inLifecycle;
    m_inLifecycle = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node* n = owners[i].get();
        if (!n || !n->activeInHierarchy() || list[i]->m_awoken) continue;
        list[i]->m_awoken = true;
        list[i]->awake();
        if (owners[i].get() && n->activeInHierarchy()) list[i]->onShow();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        Node* n = owners[i].get();
        if (!n || !n->activeInHierarchy() || n->pendingDestroy() || list[i]->m_started || !list[i]->m_awoken) continue;
        list[i]->m_started = true;
        list[i]->start();
    }
    subtree.visit([&](Node& n) {
        if (n.activeInHierarchy() && !n.showSteps().empty()) playShowSteps(n);
        if (n.activeInHierarchy() && !n.timedCalls().empty()) startTimedCalls(n);
        for (auto& a : n.audio())
            if (a.playOnAwake && a.player && n.activeInHierarchy()) a.player->play();
    });
    if (!outer) return;
    m_inLifecycle = false;
    std::vector<NodeRef> late;
    late.swap(m_shownInLifecycle);
    for (const NodeRef& r : late)
        if (Node* n = r.get(); n && n->activeInHierarchy() && live(*n)) showBehaviours(*n);
}

void ScreenManager::playShowSteps(Node& n) {
    Tweens& tw = *m_services.tweens;
    tw.kill(n);
    for (const ShowStep& s : n.showSteps()) {
        switch (s.kind) {
        case ShowStep::Kind::Scale:
            n.setLocalScale(s.from);
            tw.scale(n, s.to, s.duration, s.ease, s.clock).delay(s.delay);
            break;
        case ShowStep::Kind::Alpha:
            setNodeAlpha(n, s.from.x);
            tw.alpha(n, s.to.x, s.duration, s.ease, s.clock).delay(s.delay);
            break;
        case ShowStep::Kind::Move:
            n.setLocalPosition(s.from);
            tw.move(n, s.to, s.duration, s.ease, s.clock).delay(s.delay);
            break;
        }
    }
}

namespace {
Routine callLater(NodeRef node, std::size_t index) {
    Node* n = node.get();
    if (!n || index >= n->timedCalls().size()) co_return;
    TimedCall c = n->timedCalls()[index];
    if (c.clock == Clock::Real) co_await WaitRealSeconds{c.after};
    else co_await WaitSeconds{c.after};
    if (Node* still = node.get(); still && still->activeInHierarchy() && c.call) c.call();
}
} // namespace

void ScreenManager::startTimedCalls(Node& n) {
    m_services.routines->cancel(&n);
    for (std::size_t i = 0; i < n.timedCalls().size(); ++i)
        m_services.routines->start(&n, callLater(n.ref(), i), m_services.clock->now().frame);
}

void ScreenManager::nodeShown(Node& n) {
    if (!live(n)) return;
    if (m_inLifecycle) {
        // Shown by a controller's start (a menu showing its first window): its controllers
        // are told once the pass is over; the pass itself plays its opening animation.
        m_shownInLifecycle.push_back(n.ref());
        return;
    }
    if (!n.timedCalls().empty()) startTimedCalls(n);
    showBehaviours(n);
    if (!n.showSteps().empty()) playShowSteps(n);
}

void ScreenManager::showBehaviours(Node& n) {
    for (std::size_t i = 0; i < n.behaviours().size(); ++i) {
        Behaviour* b = n.behaviours()[i].get();
        if (!b->m_awoken) { b->m_awoken = true; b->awake(); }
        if (!n.activeInHierarchy()) return;
        b->onShow();
        if (!b->m_started && n.activeInHierarchy()) { b->m_started = true; b->start(); }
    }
}

void ScreenManager::nodeHidden(Node& n) {
    if (!live(n)) return;
    for (std::size_t i = 0; i < n.behaviours().size(); ++i) {
        Behaviour* b = n.behaviours()[i].get();
        if (b->m_awoken && !b->m_tornDown) b->onHide();
    }
}

void ScreenManager::nodeDestroyed(Node& n) {
    n.visit([this](Node& d) {
        if (!d.timedCalls().empty()) m_services.routines->cancel(&d);
        for (auto& b : d.behaviours())
            if (!b->m_tornDown) { b->m_tornDown = true; b->onTeardown(); }
    });
    m_toFree.push_back(n.ref());
}

void ScreenManager::background() {
    auto tell = [](Node* root) {
        if (!root) return;
        root->visit([](Node& n) {
            for (auto& b : n.behaviours())
                if (b->m_awoken && !b->m_tornDown) b->onBackground();
        });
    };
    tell(m_persistent.get());
    tell(m_root.get());
}

} // namespace pw
