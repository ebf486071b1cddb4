// SPDX-License-Identifier: MIT
#pragma once
// What the engine asks of the place it runs in: a real window with a sound device, or nothing
// at all (headless: tests and scripts). The engine's frame loop is the same for both; only the
// backend knows where events come from, how long a frame took, where the picture goes and what
// the screen's dots per inch are. Engine::create picks one and wires it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/base/result.h"
#include "platform/device/device.h"
#include "platform/render/renderer.h"
#include "platform/services/gallery.h"
#include "platform/services/share_kit.h"

namespace pw {

class Input;

/// What the backend's events ask of the engine beyond input.
class BackendEvents {
public:
    virtual ~BackendEvents() = default;
    /// The window was closed: the game saves and ends.
    virtual void closed() = 0;
    /// Focus lost, or the system sends the game to the background: the game saves.
    virtual void toBackground() = 0;
    /// The window was hidden or minimised (true: the game saves, its sound and game time stop),
    /// or is seen again (false: they go on where they were).
    virtual void hidden(bool on) { (void)on; }
    /// The drawing area has a new size in pixels.
    virtual void resized(int width, int height) = 0;
};

class EngineBackend {
public:
    virtual ~EngineBackend() = default;

    /// The drawing target: the window's renderer, or one drawing into memory.
    virtual Result<std::unique_ptr<Renderer>> createRenderer() = 0;
    /// Sound output: the device when there is one, else the recording system (never null).
    virtual std::unique_ptr<AudioSystem> openAudio() = 0;
    /// Dots per inch of the screen the game is shown on.
    virtual float dpi() const = 0;
    /// The wall clock the game reads: fixed headless, so runs repeat; nothing for the system's.
    virtual std::optional<LocalTime> fixedLocalTime() const = 0;
    /// Seed of the random source when none is asked for; 0 means one from the system.
    virtual std::uint64_t defaultSeed() const = 0;
    /// System language when none is asked for; empty means the system's own.
    virtual std::string defaultLocale() const = 0;
    /// A player sees this run: addresses open, the clipboard is the system's. Headless runs
    /// only record such things.
    virtual bool shown() const = 0;
    /// Frames are exactly 1/60 s apart whatever the wall clock says (GIFs follow game time).
    virtual bool fixedClock() const = 0;

    /// Start of a frame: events go to input (pointer in drawing pixels) and to the engine.
    virtual void pollEvents(Input& input, BackendEvents& engine) = 0;
    /// Seconds of real time the frame about to run covers.
    virtual float frameDelta() = 0;
    /// Shows the drawn frame.
    virtual void present(Renderer& renderer) = 0;
    /// After a frame in run(): waits out what is left of the frame's share of a second.
    virtual void pace() = 0;
    /// After a frame in run() that showed nothing new, with nothing moving: sleeps until an
    /// event comes or `seconds` have gone by. Backends with a fixed clock never sleep.
    virtual void waitForEvents(double seconds) { (void)seconds; }
    /// Holds the screen saver off while on (an editor is open).
    virtual void keepScreenOn(bool on) = 0;

    /// Where pictures the player keeps go; null: the desktop's pictures folder.
    virtual std::unique_ptr<Gallery> openGallery() { return nullptr; }
    /// The device's share sheet for files; null: none (the kit saves into the gallery).
    virtual std::unique_ptr<FileSharer> openFileSharer() { return nullptr; }
    /// How an address the parental gate let through is opened; empty: the desktop's opener.
    virtual std::function<void(const std::string&)> addressOpener() { return {}; }
};

struct BackendOptions {
    int width = 720, height = 1280;     // wanted drawing size, pixels
    bool sizeGiven = false;             // asked for on the command line: wins over a remembered size
    float dpi = 0;                      // 0: the display's (headless: 320)
    std::filesystem::path dataDir;      // where a window remembers its placement
    std::filesystem::path iconFile;     // the window's icon
};

/// Deterministic and silent: frames of exactly 1/60 s, a fixed wall clock and seed, an
/// in-memory software renderer, the recording audio system, no events.
Result<std::unique_ptr<EngineBackend>> createHeadlessBackend(const BackendOptions& options);
/// The desktop window (platform/engine/desktop_window.h) with a sound device when one opens.
Result<std::unique_ptr<EngineBackend>> createWindowBackend(const BackendOptions& options);
/// A browser tab (platform/engine/browser_backend.cpp, browser builds only): the page's canvas,
/// its events and the text-field bridge, Web Audio, downloads and new browser tabs for addresses.
Result<std::unique_ptr<EngineBackend>> createBrowserBackend(const BackendOptions& options);

} // namespace pw
