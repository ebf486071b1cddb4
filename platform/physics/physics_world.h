// SPDX-License-Identifier: MIT
#pragma once
// Box colliders that follow their nodes, for point queries (what is under the finger) and
// trigger overlap reports (what lies over the trash area). Nothing here pushes anything:
// there is no gravity and no collision response, only overlap tests.
// Main thread only; events are gathered during step() and read afterwards.

#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

/// Generation-checked handle of one collider; a removed collider's id goes stale and is ignored.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;   // 0 never names a collider
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};

/// A box in the owner's local units, centred on the owner's position plus `offset`.
struct BoxDef {
    struct Size { float w = 0, h = 0; } size;
    struct Offset { float x = 0, y = 0; } offset;
    bool trigger = false;   // reports overlaps with every other collider
    bool moving = true;     // false for boxes that stay put; two still boxes never overlap-report
};

struct OverlapEvent {
    enum class Kind { Begin, End };
    Kind kind = Kind::Begin;
    ColliderId trigger;
    ColliderId other;
    std::uint64_t triggerOwner = 0;
    std::uint64_t otherOwner = 0;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds a box for `owner` (the engine passes a node id); it sits at the origin, scale 1,
    /// until the first setPose.
    ColliderId addBox(std::uint64_t owner, const BoxDef& def);

    /// Removes the collider. Overlaps it had with triggers end at once: their End events
    /// are queued for the next takeOverlapEvents(). A stale id is ignored.
    void remove(ColliderId id);

    /// Places the collider from its owner's world transform: world size = size × |scale|,
    /// world centre = (x, y) + offset × scale turned by `turnDegrees` (anticlockwise, the box
    /// turns with it), so a negative scale mirrors the offset.
    /// Units and axes are the caller's (the node tree's world units). A box that scales to
    /// nothing is kept but hits nothing until it grows again.
    void setPose(ColliderId id, float x, float y, float scaleX, float scaleY, float turnDegrees = 0);

    /// A disabled collider is found by no query and overlaps nothing; disabling ends its
    /// overlaps at the next step().
    void setEnabled(ColliderId id, bool enabled);

    bool contains(ColliderId id) const;
    std::uint64_t owner(ColliderId id) const;   // 0 for a stale id

    /// Owners of every enabled collider (triggers included) whose box holds the point, one
    /// entry per collider, ordered by when the collider was added: oldest first, newest last.
    std::vector<std::uint64_t> queryPoint(float x, float y) const;

    /// Updates overlaps after the poses set since the last step, queuing Begin/End events.
    void step();

    /// Events since the last call, in order: per step, ends before begins, each sorted by
    /// when the trigger and then the other collider were added. A pair of two triggers
    /// reports twice, once with each as `trigger`.
    std::vector<OverlapEvent> takeOverlapEvents();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace pw
