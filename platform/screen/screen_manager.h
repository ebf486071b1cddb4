// SPDX-License-Identifier: MIT
#pragma once
// Screens loaded by name, plainly or asynchronously with held activation and progress;
// the lifecycle of their controllers; nodes kept across screen changes. Screen switches and
// frees are queued and applied at the safe point between frames.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/node/node.h"
#include "platform/screen/controller_registry.h"
#include "platform/screen/services.h"

namespace pw {

class LayoutBuilder;
struct LayoutDependencies;

/// Gives the memory freed so far back to the system (glibc keeps it in its heaps otherwise).
void releaseFreedMemory();

/// An asynchronous screen load. progress holds at 0.9 while activation is held back.
class LoadOperation {
public:
    const std::string& screen() const { return m_screen; }
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool allowSceneActivation = true;
    bool failed() const { return m_failed; }

private:
    friend class ScreenManager;
    std::string m_screen;
    float m_progress = 0;
    bool m_done = false, m_failed = false, m_parsed = false, m_activating = false;
    std::vector<std::string> m_pictures, m_atlases, m_animations;
    std::size_t m_next = 0;
    double m_requested = 0;   // steady clock, ms
    std::vector<std::shared_ptr<const void>> m_held;   // keeps what it loaded alive until activation
    std::vector<std::shared_ptr<Texture>> m_pages;     // atlas pages it loaded, uploaded while it waits
    std::size_t m_prepared = 0;
};

/// The last screen change, for measuring: times in ms on the steady (monotonic) clock.
struct ScreenChange {
    std::uint64_t count = 0;   // screens activated so far
    double requested = 0;      // load() or loadAsync() asked for it
    double activating = 0;     // the switch began (its tree is built from here on)
    double built = 0;          // built, bound and started
};

class ScreenManager final : public NodeEvents {
public:
    ScreenManager(Services& services, const ControllerRegistry& registry);
    ~ScreenManager() override;

    /// Replaces the active screen at the next safe point.
    void load(std::string name);
    std::shared_ptr<LoadOperation> loadAsync(std::string name, bool allowActivation = true);
    /// Starts decoding the pictures and atlases a screen names on worker threads (while another
    /// screen plays), so that loading it later finds them ready. Builds nothing.
    void prefetch(std::string_view screen);
    const std::string& activeName() const { return m_activeName; }
    Node* root() const { return m_root.get(); }
    Node& persistentRoot() { return *m_persistent; }
    /// Keeps the node (moved under the persistent root) across screen changes.
    void dontDestroyOnLoad(Node& n);
    /// Builds a template, binds it and adds it as the last child of parent; null on failure.
    Node* instantiate(std::string_view prefab, Node& parent);

    /// Advances asynchronous loads and calls every started controller's onFrame.
    void update(const FrameTime& t);
    /// Frees destroyed nodes and applies a pending screen change.
    void safePoint();
    /// Tells every controller that the application goes to the background.
    void background();
    /// Errors of the last load (layout faults); empty when it went well.
    const std::string& lastError() const { return m_lastError; }
    bool switchPending() const { return !m_pending.empty(); }
    const ScreenChange& lastChange() const { return m_change; }

    void nodeShown(Node& n) override;
    void nodeHidden(Node& n) override;
    void nodeDestroyed(Node& n) override;

private:
    const nlohmann::json* layoutJson(std::string_view name);
    void activate(const std::string& name);
    void runLifecycle(Node& subtree);
    bool live(const Node& n) const;
    void playShowSteps(Node& n);
    void showBehaviours(Node& n);
    void startTimedCalls(Node& n);
    void stepAsync(LoadOperation& op);
    LayoutDependencies dependenciesOf(const nlohmann::json& layout);

    Services& m_services;
    const ControllerRegistry& m_registry;
    std::unique_ptr<LayoutBuilder> m_builder;
    std::unique_ptr<Node> m_root;
    std::unique_ptr<Node> m_persistent;
    std::string m_activeName;
    std::string m_pending;
    double m_pendingRequested = 0;
    ScreenChange m_change;
    std::string m_lastError;
    std::vector<std::shared_ptr<LoadOperation>> m_async;
    std::vector<NodeRef> m_toFree;
    void releaseLeavingPages();

    std::vector<std::shared_ptr<Texture>> m_screenPages;    // atlas pages the active screen uses
    std::vector<std::shared_ptr<Texture>> m_leavingPages;   // the last screen's, until loads have taken theirs
    // Frames until freed memory goes back to the system: after the first frame (which uploads the
    // new pictures and, in a window, frees their pixels) and the renderer's next clean-up of the
    // old screen's textures, which runs once every 60 frames.
    static constexpr int kReleaseAfterFrames = 62;
    int m_releaseIn = 0;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> m_layouts;   // each held where it was read
    std::map<std::string, std::string, std::less<>> m_layoutFaults;   // layouts refused by the check, and why
    bool m_inLifecycle = false;
    std::vector<NodeRef> m_shownInLifecycle;
};

} // namespace pw
