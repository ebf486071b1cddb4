// SPDX-License-Identifier: MIT
#pragma once
// The game's window on a desktop: title and icon, the size and full-screen choice remembered in
// the data folder between starts, F11 and the window manager's full-screen toggle, the pointer
// in drawing pixels on high-DPI displays, and the screen saver held off only when asked.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/result.h"
#include "platform/render/sdl_handles.h"

union SDL_Event;

namespace pw {

/// What is remembered of the window: its size and place when neither full screen nor
/// maximised, and whether it was either.
struct WindowPlacement {
    int width = 0, height = 0;
    bool fullscreen = false;
    bool maximized = false;
    std::optional<int> x, y;   // top-left corner on the desktop; nothing: centred
};

/// A display's usable area (without panels), in the desktop's coordinates.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Where a window opens on these displays: the size shrunk, keeping its aspect, to `share` of
/// the display it was on (else the first) and never below the smallest sound size; the place
/// kept only while the window's top edge lies on a display (a display since unplugged, or a
/// hand-edited file, would open it out of sight).
WindowPlacement fitToDisplays(WindowPlacement placement, const std::vector<DisplayArea>& displays, float share);

/// Scale of the game's default window for a screen of this many dots per inch: a 192-dpi
/// screen gets twice the pixels of a 96-dpi one, so the game is as large to the eye.
int windowScaleForDpi(float dpi);

/// Largest window.json read: a real one is under 200 bytes.
inline constexpr std::size_t kWindowFileMaxBytes = 4096;

/// File name of the remembered placement inside the data folder.
inline constexpr const char* kWindowFileName = "window.json";

/// Reads a remembered placement; nothing when the file is missing or not sound (not a regular
/// file, larger than kWindowFileMaxBytes, not the JSON written).
std::optional<WindowPlacement> loadWindowPlacement(const std::filesystem::path& file);
/// Writes it by a fresh temporary file (never through a planted link), flushed to the disk and
/// renamed, so a crash leaves the old one whole.
Status saveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

struct DesktopWindowOptions {
    std::filesystem::path dataDir;     // where the placement is remembered
    std::filesystem::path iconFile;    // PNG set as the window's icon; missing: none
    int width = 720, height = 1280;    // wanted size when nothing is remembered
    bool sizeGiven = false;            // the size was asked for: it wins over the remembered one
    float dpi = 0;                     // the screen's, to scale the wanted size; 0: the display's
};

class DesktopWindow {
public:
    static Result<std::unique_ptr<DesktopWindow>> open(DesktopWindowOptions options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdl() const { return m_window.get(); }
    /// F11 and window events; true when the event was the window's own and is used up.
    bool handle(const SDL_Event& ev);
    void toggleFullscreen();
    bool fullscreen() const;
    bool maximized() const;
    /// Drawing pixels per window point (above 1 on high-DPI displays that scale windows).
    float pixelScale() const;
    /// Keeps the screen saver and display blanking away while on (an editor is open).
    static void holdScreenSaver(bool on);
    /// Writes the placement now (also done on every change and when the window goes).
    void remember();
    /// Sets the icon from DesktopWindowOptions::iconFile, once: after the first frame is shown,
    /// so decoding its picture does not hold that frame back.
    void showIcon();

private:
    explicit DesktopWindow(DesktopWindowOptions o) : m_options(std::move(o)) {}
    void noteWindowedSize();

    DesktopWindowOptions m_options;
    SdlWindow m_window;
    WindowPlacement m_placement;
    std::uint64_t m_stateChangedAt = 0;   // SDL ticks of the last full-screen or maximised change
    bool m_iconShown = false;
};

} // namespace pw
