// SPDX-License-Identifier: MIT
#pragma once
// The engine's facilities as controllers reach them. One instance per engine, owned by it.

#include <cstdint>
#include <map>

#include "platform/node/node_ref.h"

namespace pw {

class FrameClock;
class RoutineRunner;
class Tweens;
class Resources;
class ScreenManager;
class Input;
class AudioSystem;
class PrefStore;
class Device;
class PhysicsWorld;
class Renderer;
class Gallery;
class GifRecorder;
class ShareKit;
class Node;
class FrameGrabber;
class Services;
class RandomSource;
class ParentalGate;
class GameContext;

class Services {
public:
    FrameClock* clock = nullptr;
    RoutineRunner* routines = nullptr;
    Tweens* tweens = nullptr;
    Resources* resources = nullptr;
    ScreenManager* screens = nullptr;
    Input* input = nullptr;
    AudioSystem* audio = nullptr;
    PrefStore* prefs = nullptr;
    Device* device = nullptr;
    PhysicsWorld* physics = nullptr;
    /// Owner ids of colliders (what physics->queryPoint gives) -> their nodes, as of the last
    /// physics step, so a hit names its node at once.
    const std::map<std::uint64_t, NodeRef>* colliderOwners = nullptr;
    /// The node of a collider owner a point query found; null when it is gone or unknown.
    Node* colliderNode(std::uint64_t owner) const {
        if (!colliderOwners) return nullptr;
        auto it = colliderOwners->find(owner);
        return it == colliderOwners->end() ? nullptr : it->second.get();
    }
    Renderer* renderer = nullptr;
    RandomSource* random = nullptr;      // the engine's seeded source of chance
    ParentalGate* parentalGate = nullptr;   // asks a grown-up before an address opens
    Gallery* gallery = nullptr;          // null until a gallery is wired in
    GifRecorder* gifRecorder = nullptr;  // null until a recorder is wired in
    ShareKit* shareKit = nullptr;        // screenshot and share sheet
    Node* overlay = nullptr;             // drawn over the screen, after a GIF's frame is taken
    FrameGrabber* frameGrabber = nullptr;  // the screen as drawn, before it is shown
    GameContext* game = nullptr;         // the game's own options and per-engine values
};

} // namespace pw
