#pragma once
// The engine's facilities as controllers reach them. One instance per run, owned by the Engine.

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
class Services;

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
};

} // namespace pw
