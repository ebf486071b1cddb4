// SPDX-License-Identifier: MIT
#pragma once
// Base of everything that lives on a node and reacts to its lifecycle: the game's controllers
// derive from Controller (platform/screen), which derives from this.

#include <string>

#include "platform/time/frame_time.h"

namespace pw {

class Node;

class Behaviour {
public:
    virtual ~Behaviour() = default;
    Node* node() const { return m_node; }

    /// After the screen is built and bound, before any start(); once.
    virtual void awake() {}
    /// The "created" event: once, in tree order, when the node is first shown.
    virtual void start() {}
    /// Whenever the node becomes shown or hidden in the hierarchy.
    virtual void onShow() {}
    virtual void onHide() {}
    /// Every frame while shown and started.
    virtual void onFrame(const FrameTime&) {}
    /// The screen (or the node) is torn down; drop references, stop routines.
    virtual void onTeardown() {}
    /// The application goes to the background or quits.
    virtual void onBackground() {}

    /// The registered type name ("MenuController"), set when the layout makes the behaviour.
    const std::string& typeName() const { return m_typeName; }
    std::string m_typeName;

    // Lifecycle bookkeeping, driven by the screen manager.
    bool m_awoken = false;
    bool m_started = false;
    bool m_tornDown = false;

private:
    friend class Node;
    Node* m_node = nullptr;
};

} // namespace pw
