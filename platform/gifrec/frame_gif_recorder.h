// SPDX-License-Identifier: MIT
#pragma once
// The engine's GIF recorder: takes what the main camera drew at the recording's frame rate, hands
// each frame at once to a GifStreamEncoder (colour reduction and LZW on worker threads), and on
// stop-and-save joins the finished frames and writes the file on a worker thread. Callbacks are
// queued and run from frameDrawn(), which the engine calls on the main thread after each frame is
// drawn, so none ever runs inside the call that caused it.
//
// Timing: in a window the recorder follows real time; headless it follows game time, so a
// scripted run records the same frames every time.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/result.h"
#include "platform/image/gif_encoder.h"
#include "platform/image/image.h"
#include "platform/services/gif_recorder.h"
#include "platform/time/frame_time.h"

namespace pw {

struct FrameGifRecorderOptions {
    std::function<Image()> grabFrame;          // the frame just drawn, whole screen
    std::function<std::string()> timeStamp;    // local time as "yyyyMMddHHmmss", for file names
    std::filesystem::path defaultFolder;       // where files go until setOutputFolder
    bool followGameTime = false;               // headless: frames at game time
    int threads = 0;                           // encoding workers; 0: from the machine (1..3)
};

class FrameGifRecorder final : public GifRecorder {
public:
    explicit FrameGifRecorder(FrameGifRecorderOptions options);
    ~FrameGifRecorder() override;

    void setRecordSettings(const GifRecordSettings& settings) override;
    const GifRecordSettings& recordSettings() const override { return m_settings; }
    void setOutputFolder(const std::filesystem::path& folder) override { m_folder = folder; }
    void setFrameSource(std::function<Image()> source) override { m_source = std::move(source); }
    const std::filesystem::path& outputFolder() const override { return m_folder; }
    int startRecording(std::function<void(int, float)> onRecordProgress, std::function<void(int)> onDurationReached,
                       bool autoClear = true) override;
    void stopAndSave(GifSaveCallbacks callbacks, const std::string& fileName = {}) override;
    void clear() override;
    bool recording() const override { return m_recording; }
    bool saving() const override { return m_saving; }

    /// Main thread, once per frame after drawing: takes a frame when one is due, runs due callbacks.
    void frameDrawn(const FrameTime& time);

    /// Frames the next recording keeps a copy of, for tests that compare the file with what was
    /// recorded (off by default: a copy of every frame costs memory).
    void keepRecordedFrames(bool keep) { m_keepFrames = keep; }
    const std::vector<Image>& recordedFrames() const { return m_kept; }

    /// How the quality setting (1..100) reaches the encoder; see gifQualityForSetting.
    static GifQuality encoderQuality(const GifRecordSettings& settings);

private:
    struct SaveJob;
    void captureFrame();
    std::filesystem::path targetPath(const std::string& fileName) const;
    void deliverSave();
    void releaseFrames();

    FrameGifRecorderOptions m_options;
    GifRecordSettings m_settings;
    std::filesystem::path m_folder;
    std::function<Image()> m_source;
    int m_threads = 1;

    int m_lastId = 0, m_id = 0;
    bool m_recording = false, m_saving = false, m_autoClear = true, m_durationReported = false;
    bool m_firstFrame = false;
    double m_elapsed = 0;
    int m_framesTaken = 0, m_framesWanted = 0;
    int m_width = 0, m_height = 0;
    std::function<void(int, float)> m_onRecordProgress;
    std::function<void(int)> m_onDurationReached;
    std::unique_ptr<GifStreamEncoder> m_encoder;
    Status m_captureError;

    bool m_keepFrames = false;
    std::vector<Image> m_kept;

    std::shared_ptr<SaveJob> m_save;
    std::jthread m_saveThread;
};

/// "yyyyMMddHHmmss" for the given local time parts.
std::string gifTimeStamp(int year, int month, int day, int hour, int minute, int second);

} // namespace pw
