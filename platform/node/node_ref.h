#pragma once
// A generation-checked handle to a node: get() is null once the node is freed,
// so tweens, routines and callbacks never touch a dead node.

#include <cstdint>

namespace pw {

class Node;

class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* n);
    Node* get() const;
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const NodeRef&, const NodeRef&) = default;
    /// A value unique to this node for the whole run (slots are reused, generations are not).
    std::uint64_t key() const { return (std::uint64_t(m_generation) << 32) | m_index; }
    static NodeRef fromKey(std::uint64_t key) {
        NodeRef r;
        r.m_index = std::uint32_t(key & 0xffffffffu);
        r.m_generation = std::uint32_t(key >> 32);
        return r;
    }

private:
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

} // namespace pw
