// SPDX-License-Identifier: MIT
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace pw {
namespace {

// World units map 1:1 onto Box2D metres. Box2D's tolerances (linear slop 0.005, polygon skin
// 0.01, AABB margin 0.1) are then far below a reference pixel, and nothing here is simulated,
// so the usual "keep objects near 1 m" advice for stable dynamics does not apply.
constexpr float kMinHalfExtent = 1e-3f;   // below this a box has no area and Box2D would assert
constexpr float kStep = 1.0f / 60.0f;

struct PairKey {
    std::uint64_t triggerSerial = 0;
    std::uint64_t otherSerial = 0;
    // clang-tidy 14 reads the defaulted comparison's own "< 0" as a null pointer written as 0.
    friend auto operator<=>(const PairKey&, const PairKey&) = default;   // NOLINT(modernize-use-nullptr)
};

struct Pair {
    ColliderId trigger, other;
    std::uint64_t triggerOwner = 0, otherOwner = 0;
};

using PairMap = std::map<PairKey, Pair>;

struct Slot {
    std::uint32_t generation = 0;
    bool alive = false;
    bool enabled = true;
    std::uint64_t owner = 0;
    std::uint64_t serial = 0;   // order of addition, never reused
    BoxDef def;
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;   // none while the box has no area
    float hx = 0, hy = 0;           // current world half extents
};

} // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    PairMap touching;    // what Box2D says overlaps right now
    PairMap reported;    // what the last events told the game
    std::vector<OverlapEvent> events;
    b2World world{b2Vec2(0.0f, 0.0f)};   // last member: destroyed first, while the callbacks live

    Impl() {
        world.SetAllowSleeping(false);   // a sleeping body beside a static one stops updating contacts
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    Slot* find(ColliderId id) {
        if (id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.alive && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* find(ColliderId id) const { return const_cast<Impl*>(this)->find(id); }

    static std::uint32_t slotOf(b2Fixture* f) { return std::uint32_t(f->GetUserData().pointer); }
    ColliderId idOf(std::uint32_t index) const { return {index, slots[index].generation}; }

    void setShape(Slot& s, std::uint32_t index, float hx, float hy) {
        if (hx == s.hx && hy == s.hy) return;
        // Box2D shapes are immutable: a new size is a new fixture. The End/Begin pair this may
        // cause is absorbed because events compare whole steps (see reconcile).
        if (s.fixture) s.body->DestroyFixture(s.fixture);
        s.fixture = nullptr;
        s.hx = hx;
        s.hy = hy;
        if (hx < kMinHalfExtent || hy < kMinHalfExtent) return;
        b2PolygonShape box;
        box.SetAsBox(hx, hy);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.isSensor = true;   // overlap tests only, never a push
        fd.density = 0.0f;
        fd.userData.pointer = index;
        s.fixture = s.body->CreateFixture(&fd);
    }

    // Only pairs with a trigger need a contact at all.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return slots[slotOf(a)].def.trigger || slots[slotOf(b)].def.trigger;
    }

    void touch(std::uint32_t trigger, std::uint32_t other, bool begin) {
        const Slot& t = slots[trigger];
        const Slot& o = slots[other];
        PairKey key{t.serial, o.serial};
        if (begin) touching[key] = Pair{idOf(trigger), idOf(other), t.owner, o.owner};
        else touching.erase(key);
    }

    void changed(b2Contact* c, bool begin) {
        std::uint32_t a = slotOf(c->GetFixtureA());
        std::uint32_t b = slotOf(c->GetFixtureB());
        if (slots[a].def.trigger) touch(a, b, begin);
        if (slots[b].def.trigger) touch(b, a, begin);
    }
    void BeginContact(b2Contact* c) override { changed(c, true); }
    void EndContact(b2Contact* c) override { changed(c, false); }

    static OverlapEvent event(OverlapEvent::Kind kind, const Pair& p) {
        return {kind, p.trigger, p.other, p.triggerOwner, p.otherOwner};
    }

    // Compares whole steps, so a fixture rebuilt between steps (size change, disable and
    // enable again) reports nothing unless the overlap really changed.
    void reconcile() {
        for (const auto& [key, pair] : reported)
            if (!touching.contains(key)) events.push_back(event(OverlapEvent::Kind::End, pair));
        for (const auto& [key, pair] : touching)
            if (!reported.contains(key)) events.push_back(event(OverlapEvent::Kind::Begin, pair));
        reported = touching;
    }
};

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderId PhysicsWorld::addBox(std::uint64_t owner, const BoxDef& def) {
    Impl& w = *m_impl;
    std::uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = std::uint32_t(w.slots.size());
        w.slots.emplace_back();
    }
    Slot& s = w.slots[index];
    if (++s.generation == 0) s.generation = 1;
    s.alive = true;
    s.enabled = true;
    s.owner = owner;
    s.serial = w.nextSerial++;
    s.def = def;
    s.hx = s.hy = -1.0f;   // forces the first shape

    b2BodyDef bd;
    // Box2D makes contacts only when one body is dynamic; "moving" boxes are dynamic bodies that
    // never move by themselves (no gravity, no rotation, sensors only) and are placed by setPose.
    bd.type = def.moving ? b2_dynamicBody : b2_staticBody;
    bd.fixedRotation = true;
    bd.allowSleep = false;
    bd.gravityScale = 0.0f;
    bd.position.Set(def.offset.x, def.offset.y);
    bd.userData.pointer = index;
    s.body = w.world.CreateBody(&bd);
    w.setShape(s, index, std::abs(def.size.w) * 0.5f, std::abs(def.size.h) * 0.5f);
    return {index, s.generation};
}

void PhysicsWorld::remove(ColliderId id) {
    Impl& w = *m_impl;
    Slot* s = w.find(id);
    if (!s) return;
    for (auto it = w.reported.begin(); it != w.reported.end();) {
        const PairKey& k = it->first;
        if (k.triggerSerial == s->serial || k.otherSerial == s->serial) {
            w.events.push_back(Impl::event(OverlapEvent::Kind::End, it->second));
            it = w.reported.erase(it);
        } else {
            ++it;
        }
    }
    w.world.DestroyBody(s->body);   // ends its contacts through EndContact while the slot is intact
    s->body = nullptr;
    s->fixture = nullptr;
    s->alive = false;
    w.freeSlots.push_back(id.index);
}

void PhysicsWorld::setPose(ColliderId id, float x, float y, float scaleX, float scaleY) {
    Impl& w = *m_impl;
    Slot* s = w.find(id);
    if (!s) return;
    w.setShape(*s, id.index, std::abs(s->def.size.w * scaleX) * 0.5f, std::abs(s->def.size.h * scaleY) * 0.5f);
    b2Vec2 centre(x + s->def.offset.x * scaleX, y + s->def.offset.y * scaleY);
    if (centre != s->body->GetPosition()) s->body->SetTransform(centre, 0.0f);
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    Slot* s = m_impl->find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    s->body->SetEnabled(enabled);
}

bool PhysicsWorld::contains(ColliderId id) const { return m_impl->find(id) != nullptr; }

std::uint64_t PhysicsWorld::owner(ColliderId id) const {
    const Slot* s = m_impl->find(id);
    return s ? s->owner : 0;
}

std::vector<std::uint64_t> PhysicsWorld::queryPoint(float x, float y) const {
    const Impl& w = *m_impl;
    const b2Vec2 p(x, y);
    struct Collect final : b2QueryCallback {
        b2Vec2 p;
        std::vector<std::uint32_t> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p)) hits.push_back(Impl::slotOf(f));
            return true;
        }
    } collect;
    collect.p = p;
    b2AABB box;
    box.lowerBound = p;
    box.upperBound = p;
    w.world.QueryAABB(&collect, box);
    std::sort(collect.hits.begin(), collect.hits.end(),
              [&](std::uint32_t a, std::uint32_t b) { return w.slots[a].serial < w.slots[b].serial; });
    std::vector<std::uint64_t> owners;
    owners.reserve(collect.hits.size());
    for (std::uint32_t i : collect.hits) owners.push_back(w.slots[i].owner);
    return owners;
}

void PhysicsWorld::step() {
    m_impl->world.Step(kStep, 1, 1);
    m_impl->reconcile();
}

std::vector<OverlapEvent> PhysicsWorld::takeOverlapEvents() { return std::exchange(m_impl->events, {}); }

} // namespace pw
