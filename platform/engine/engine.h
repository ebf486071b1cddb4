// SPDX-License-Identifier: MIT
#pragma once
// The frame loop and everything it drives: window or headless backend, input, screens,
// routines, tweens, animations, physics, audio and drawing, in a fixed order per frame.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/recording_audio.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/base/result.h"
#include "platform/device/device.h"
#include "platform/engine/backend.h"
#include "platform/engine/screen_log.h"
#include "platform/gate/parental_gate.h"
#include "platform/gifrec/frame_gif_recorder.h"
#include "platform/input/input.h"
#include "platform/node/tween.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_handles.h"
#include "platform/screen/controller_registry.h"
#include "platform/screen/game_context.h"
#include "platform/screen/resources.h"
#include "platform/screen/screen_manager.h"
#include "platform/text/text_renderer.h"
#include "platform/time/frame_time.h"
#include "platform/time/routine.h"

namespace pw {

struct DesktopCapture;
class FocusRing;

struct EngineOptions {
    bool headless = false;
    int width = 720, height = 1280;     // window or headless target, pixels
    bool sizeGiven = false;             // asked for on the command line: wins over the remembered size
    std::filesystem::path dataDir;      // where the preference store lives
    std::filesystem::path resourceRoot; // the baked resource tree
    std::filesystem::path cacheDir;     // font index; default $XDG_CACHE_HOME/pomwick (~/.cache/pomwick)
    std::string firstScreen = "01.Intro";
    std::string locale;                 // system language override (headless runs default to en_US)
    float dpi = 0;                      // 0: the display's (headless: 320)
    std::uint64_t seed = 0;             // of the random source; 0: fixed headless, from the system in a window
    std::vector<std::string> allowedAddresses;
    // Headless soaks: the pixels of one frame in N are drawn (and every frame whose picture is
    // asked for); every frame still works out what takes presses. 1: every frame is drawn.
    int drawPixelsEvery = 1;
    // The game's own options by type (core and capture define theirs): copied into the engine,
    // so two engines made from one options object still share nothing.
    GameContext game;
    // Where this engine's log goes while it works (empty: stderr, or the caller's own sink).
    LogSink logSink;
};

class Engine final : private BackendEvents {
public:
    static Result<std::unique_ptr<Engine>> create(EngineOptions options, const ControllerRegistry& registry);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Makes this engine the one game code on this thread reaches (`GameContext::current`, the
    /// log sink) while it lives. The engine enters itself for every frame and every call below
    /// that runs game code; a caller that calls controllers directly between frames, with two
    /// engines alive, enters the one it means.
    class Scope {
    public:
        explicit Scope(Engine& engine) : m_game(&engine.m_options.game), m_log(&engine.m_options.logSink) {}

    private:
        GameContext::Scope m_game;
        LogSinkScope m_log;
    };

    /// Runs one frame. Headless frames advance game and real time by exactly 1/60 s.
    void step();
    /// Runs frames until the game quits or the window is closed; returns the exit code.
    int run();
    bool quitRequested() const;
    /// The application goes to the background: controllers save.
    void background();
    /// The window is hidden or minimised (true) or seen again (false): hiding saves as going to
    /// the background does and holds the sound and game time until the window is seen.
    void setHidden(bool on);
    bool hidden() const { return m_hidden; }
    /// A second launch in the same process, for scripts and tests: every screen and surviving
    /// node is torn down and the first screen loaded again; the saved data stays. A non-empty
    /// locale replaces the system language. The store is closed and opened again: after a quit
    /// (the game saves first), or with `killed` as after a killed process (pending writes lost).
    Status restart(const std::string& locale = {}, bool killed = false);

    Services& services() { return m_services; }
    ScreenManager& screens() { return *m_screens; }
    Input& input() { return m_input; }
    Renderer& renderer() { return *m_renderer; }
    Resources& resources() { return *m_resources; }
    PrefStore& prefs() { return *m_prefs; }
    Device& device() { return *m_device; }
    FrameClock& clock() { return m_clock; }
    Tweens& tweens() { return m_tweens; }
    RandomSource& random() { return m_random; }
    ParentalGate& gate() { return *m_gate; }
    FrameGifRecorder& gifRecorder() { return *m_gifRecorder; }
    /// The headless audio record; null with a real audio device.
    RecordingAudioSystem* recordedAudio() { return m_recording; }
    bool headless() const { return m_options.headless; }
    /// The controller types and script commands this engine was made with.
    const ControllerRegistry& registry() const { return *m_registry; }
    /// The game's options and per-engine values (EngineOptions::game, as this engine holds them).
    GameContext& game() { return m_options.game; }
    /// Roots drawn each frame: the screen, then what survives screen changes, then the gate.
    std::vector<Node*> roots();

private:
    explicit Engine(EngineOptions options);
    /// What the backend gives: the drawing target, sound and the device (dpi, clock, locale).
    Status openOutputs();
    Status openText();
    /// Every other system, and the services controllers reach them through.
    void wireServices();
    void closed() override;
    void toBackground() override;
    void hidden(bool on) override { setHidden(on); }
    void resized(int width, int height) override;
    void advanceAnimations(const FrameTime& t);
    void syncPhysics();

    EngineOptions m_options;
    const ControllerRegistry* m_registry = nullptr;
    std::unique_ptr<EngineBackend> m_backend;   // the window or headless; ends SDL when it goes
    FrameClock m_clock;
    RoutineRunner m_routines;
    Tweens m_tweens;
    Input m_input;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<AudioSystem> m_audio;
    RecordingAudioSystem* m_recording = nullptr;
    std::unique_ptr<PrefStore> m_prefs;
    std::unique_ptr<Device> m_device;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<TextRenderer> m_text;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<ScreenManager> m_screens;
    RandomSource m_random{1};
    std::unique_ptr<ParentalGate> m_gate;
    std::unique_ptr<FocusRing> m_focusRing;
    std::unique_ptr<DesktopCapture> m_capture;   // gallery and share kit
    std::unique_ptr<FrameGifRecorder> m_gifRecorder;
    Services m_services;
    std::map<std::uint64_t, NodeRef> m_colliders;   // physics id -> the node it follows
    std::map<std::uint64_t, NodeRef> m_colliderOwners;   // owner id of a collider -> its node, last physics step
    std::unique_ptr<Node> m_goneNode = std::make_unique<Node>("");   // stands in for a freed overlap partner
    bool m_closed = false;
    bool m_hidden = false;
    ScreenLog m_screenLog;
};

} // namespace pw
