// SPDX-License-Identifier: MIT
#pragma once
// A checked handle to a node: get() is null once the node is freed, so tweens, routines and
// callbacks never touch a dead node. Each node owns a small anchor that its handles share; the
// node clears it when it is freed, so no table outlives or spans engines.
// A NodeRef reads like the Node* it replaces (->, *, == with a pointer), so a controller's member
// can hold one; pass get() where a Node* is wanted.

#include <cstdint>
#include <memory>

namespace pw {

class Node;

/// What a node's handles share: the node while it lives, null after.
struct NodeAnchor {
    Node* node = nullptr;
};

class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* n);
    /// Points the handle at n (null empties it).
    NodeRef& operator=(const Node* n) { return *this = NodeRef(n); }
    Node* get() const { return m_anchor ? m_anchor->node : nullptr; }
    /// The node; the caller knows it lives (as with a raw pointer, check first when unsure).
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const NodeRef& a, const NodeRef& b) { return a.m_anchor == b.m_anchor; }
    /// Compares the node it names now: a freed node's handle equals nullptr.
    friend bool operator==(const NodeRef& a, const Node* b) { return a.get() == b; }
    /// A value unique to this node among nodes that live or that a NodeRef still names (the
    /// anchor's address: it cannot be reused while a handle keeps the anchor). 0 for no node.
    std::uint64_t key() const { return std::uint64_t(reinterpret_cast<std::uintptr_t>(m_anchor.get())); }

private:
    std::shared_ptr<NodeAnchor> m_anchor;
};

} // namespace pw
