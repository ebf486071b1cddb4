// SPDX-License-Identifier: MIT
#pragma once
// The GIF recorder as the game sees it: it records what the main camera draws and encodes the
// frames into an animated GIF. Every callback arrives on the main thread between frames, never
// from inside the call that caused it.
//
// A recording, as the full-screen view uses it:
//
//   rec.setRecordSettings({.width = w, .height = h});          // once, when the editor opens
//   rec.setOutputFolder(moviesFolder);                         // where the file goes
//   rec.startRecording({}, [this](int) { CallbackProcessMovie(); });
//   ...                                                        // 4 s later the duration callback:
//   rec.stopAndSave({.onSaveProgress = ..., .onFileSaved = ..., .onFailed = ...});
//   ...                                                        // onFileSaved(id, path), then:
//   rec.clear();
//
// The frames are colour-reduced on worker threads while the recording runs, so saving is short.
// Exactly one of onFileSaved and onFailed ends every stopAndSave.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/image/image.h"

namespace pw {

/// What the next recording uses; applied once when the scene editor opens.
struct GifRecordSettings {
    bool autoAspect = true;
    int width = 0, height = 0;      // pixels of the recorded picture; 0: the screen's size
    float durationSeconds = 4.0f;   // the duration callback comes once this much is recorded
    int framesPerSecond = 10;
    int loop = 1;                   // "NETSCAPE2.0" loop count (0: forever)
    int quality = 15;               // 1..100, limited by the recorder
};

/// The callbacks of one stop-and-save; any may be empty. `id` is the recording's id, as
/// startRecording returned it.
struct GifSaveCallbacks {
    std::function<void(int id)> onPreProcessingDone;                     // frames all colour-reduced
    std::function<void(int id, float progress)> onSaveProgress;          // 0..1, never decreasing, ends at 1
    std::function<void(int id, const std::string& path)> onFileSaved;    // the finished file's full path
    std::function<void(int id, const std::string& error)> onFailed;      // nothing was saved (no file left)
};

class GifRecorder {
public:
    virtual ~GifRecorder() = default;
    virtual void setRecordSettings(const GifRecordSettings& settings) = 0;
    virtual const GifRecordSettings& recordSettings() const = 0;

    /// The folder the next files go into; created when missing at save time. The default is the
    /// recorder's own folder in the game's data folder.
    virtual void setOutputFolder(const std::filesystem::path& folder) = 0;
    virtual const std::filesystem::path& outputFolder() const = 0;

    /// What one recorded frame is. Unset (or set to an empty function): the whole screen as the
    /// main camera drew it, overlays included. A view that shows a waiting overlay while it records
    /// can give the scene alone instead, e.g. Renderer::renderToImage of its layers. Called on the
    /// main thread after a frame is drawn; an empty image fails the recording.
    virtual void setFrameSource(std::function<Image()> source) = 0;

    /// Starts recording at once (the first frame is the next one drawn). onRecordProgress gets the
    /// seconds recorded so far after each recorded frame; onDurationReached comes once, when the
    /// whole duration is recorded; recording then pauses until stopAndSave or clear. With autoClear
    /// the frames are released once the file is saved (or saving failed).
    /// Returns the recording's id, or 0 when a recording or a save is already running (refused).
    virtual int startRecording(std::function<void(int id, float seconds)> onRecordProgress,
                               std::function<void(int id)> onDurationReached, bool autoClear = true) = 0;

    /// Stops recording (if still running) and encodes what was recorded into
    /// <outputFolder>/<fileName>.gif. An empty fileName: the recorder names the file by the local
    /// time, "yyyyMMddHHmmss" (with "-2", "-3" ... when that file exists). A fileName with a folder
    /// part (absolute path) is used as it is, plus ".gif" when it has no extension. With nothing
    /// recorded, or when encoding or writing fails (disk full, folder not writable), onFailed
    /// runs and no file is left behind. Ignored while a save is running.
    virtual void stopAndSave(GifSaveCallbacks callbacks, const std::string& fileName = {}) = 0;

    /// Stops any recording, abandons a save in progress (no callback follows) and releases the frames.
    virtual void clear() = 0;

    virtual bool recording() const = 0;   // between startRecording and stopAndSave/clear
    virtual bool saving() const = 0;      // between stopAndSave and its last callback
};

} // namespace pw
