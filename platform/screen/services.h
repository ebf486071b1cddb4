// SPDX-License-Identifier: MIT
#pragma once
// The engine's facilities as controllers reach them. One instance per engine, owned by it.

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
