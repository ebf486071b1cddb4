// SPDX-License-Identifier: MIT
#include "platform/gifrec/frame_gif_recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/image/file_bytes.h"

namespace pw {
namespace {

// Share of the save progress that the frames take; the rest is writing the file.
constexpr float kEncodeShare = 0.95f;
// Frame times are sums of float frame durations: allow for their rounding.
constexpr double kTimeSlack = 1e-4;

// Adding half the source size before dividing samples near the middle of each target pixel: 4 rows
// down to 2 picks rows 1 and 3, not 0 and 2. The 64-bit product keeps large sizes from
// overflowing.
Image resizeNearest(const Image& src, int w, int h) {
    if (src.width == w && src.height == h) return src;
    Image out(w, h);
    if (src.empty()) return out;
    for (int y = 0; y < h; ++y) {
        int sy = std::min(src.height - 1, int((std::int64_t(y) * src.height + src.height / 2) / h));
        for (int x = 0; x < w; ++x) {
            int sx = std::min(src.width - 1, int((std::int64_t(x) * src.width + src.width / 2) / w));
            std::copy_n(src.pixel(sx, sy), 4, out.pixel(x, y));
        }
    }
    return out;
}

} // namespace

// Zero padding keeps the width fixed (month 3 becomes 03), so names sort by time.
std::string gifTimeStamp(int year, int month, int day, int hour, int minute, int second) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", year, month, day, hour, minute, second);
    return text;
}

// What a save thread and the main thread share. The thread fills it; frameDrawn() reads it.
struct FrameGifRecorder::SaveJob {
    // Guards done, total, finished, path and error once the save thread runs.
    std::mutex mutex;
    int id = 0;
    int done = 0, total = 0;
    bool finished = false;
    std::string path, error;
    // Main thread only:
    GifSaveCallbacks callbacks;
    // Starts below zero so that a progress of 0 is still reported once.
    float reported = -1;
    bool preProcessingReported = false;
    // The save thread runs finish() on it while clear() may call cancel() from the main thread;
    // the shared job keeps it alive for both.
    std::shared_ptr<GifStreamEncoder> encoder;
};

FrameGifRecorder::FrameGifRecorder(FrameGifRecorderOptions options)
    : m_options(std::move(options)), m_folder(m_options.defaultFolder) {
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns the resulting
    // -1 into 1. Eight cores give 3, two give 1.
    m_threads = m_options.threads > 0 ? m_options.threads
                                      : std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 3);
}

// Joins the save thread before the members go away.
FrameGifRecorder::~FrameGifRecorder() { clear(); }

void FrameGifRecorder::setRecordSettings(const GifRecordSettings& settings) {
    m_settings = settings;
    m_settings.quality = std::clamp(settings.quality, 1, 100);
    // GIF delays are whole hundredths of a second, so 100 frames per second is the shortest delay
    // of 1.
    m_settings.framesPerSecond = std::clamp(settings.framesPerSecond, 1, 100);
    m_settings.durationSeconds = std::clamp(settings.durationSeconds, 0.1f, 60.f);
    // The GIF loop count is a 16-bit field.
    m_settings.loop = std::clamp(settings.loop, 0, 65535);
    m_settings.width = std::max(0, settings.width);
    m_settings.height = std::max(0, settings.height);
}

GifQuality FrameGifRecorder::encoderQuality(const GifRecordSettings& settings) {
    return gifQualityForSetting(settings.quality);
}

int FrameGifRecorder::startRecording(std::function<void(int, float)> onRecordProgress,
                                     std::function<void(int)> onDurationReached, bool autoClear) {
    // Returns 0 when refused. A recording whose duration was reached still counts as running until
    // stopAndSave() or clear().
    if (m_recording || m_saving) return 0;
    releaseFrames();
    m_id = ++m_lastId;
    m_recording = true;
    m_autoClear = autoClear;
    m_durationReported = false;
    m_firstFrame = true;
    m_elapsed = 0;
    m_framesTaken = 0;
    // 2.5 s at 10 frames per second wants 25 frames; 0.1 s at 1 would round to 0, so at least one
    // is taken.
    m_framesWanted = std::max(1, int(std::lround(m_settings.durationSeconds * float(m_settings.framesPerSecond))));
    m_onRecordProgress = std::move(onRecordProgress);
    m_onDurationReached = std::move(onDurationReached);
    m_captureError = {};
    return m_id;
}

void FrameGifRecorder::captureFrame() {
    Image frame = m_source ? m_source() : m_options.grabFrame ? m_options.grabFrame() : Image{};
    if (frame.empty()) {
        // Recording goes on after a failed grab, but stopAndSave() then reports this error instead
        // of writing a file.
        m_captureError = fail("the screen could not be read");
        return;
    }
    // The encoder waits for the first picture because its size may depend on it. With automatic
    // aspect, a width of 320 and a 1920x1080 frame give a height of 180.
    if (!m_encoder) {
        m_width = m_settings.width > 0 ? m_settings.width : frame.width;
        m_height = m_settings.height > 0 ? m_settings.height : frame.height;
        // Automatic aspect: the height follows the width at the screen's proportions.
        if (m_settings.autoAspect && m_settings.width > 0)
            m_height = std::max(1, int(std::lround(double(m_width) * frame.height / frame.width)));
        m_width = std::min(m_width, 65535);
        m_height = std::min(m_height, 65535);
        GifOptions o;
        o.delayCentiseconds = int(std::lround(100.0 / m_settings.framesPerSecond));
        o.loopCount = m_settings.loop;
        o.quality = encoderQuality(m_settings);
        o.threads = m_threads;
        m_encoder = std::make_unique<GifStreamEncoder>(m_width, m_height, o);
    }
    // A window resized during the recording keeps the size the recording started with.
    frame = resizeNearest(frame, m_width, m_height);
    // The copy must be kept before the next line moves the frame into the encoder.
    if (m_keepFrames) m_kept.push_back(frame);
    // A Status is true while all is well, so a later encoder error does not replace an earlier
    // one.
    if (Status s = m_encoder->addFrame(std::move(frame)); !s && m_captureError) m_captureError = s;
}

void FrameGifRecorder::frameDrawn(const FrameTime& time) {
    if (m_recording && !m_durationReported) {
        // The first frame's duration lies before the recording began, so it is not counted and
        // slot 0 falls at time 0.
        if (m_firstFrame) m_firstFrame = false;
        else m_elapsed += m_options.followGameTime ? time.gameDelta : time.realDelta;
        const double step = 1.0 / m_settings.framesPerSecond;
        bool took = false;
        // A slow frame may cover several frame slots; each gets this picture, so the GIF keeps time.
        while (m_framesTaken < m_framesWanted && m_elapsed + kTimeSlack >= m_framesTaken * step) {
            captureFrame();
            ++m_framesTaken;
            took = true;
        }
        if (took && m_onRecordProgress) m_onRecordProgress(m_id, float(m_elapsed));
        // The last slot comes before the end: in 1 s at 10 frames per second it is due at 0.9, yet
        // the callback waits for 1.0.
        if (m_framesTaken >= m_framesWanted && m_elapsed + kTimeSlack >= m_settings.durationSeconds) {
            m_durationReported = true;
            if (m_onDurationReached) m_onDurationReached(m_id);
        }
    }
    // The callback above may have called stopAndSave(), in which case the new job gets its first
    // look in this same call.
    if (m_save) deliverSave();
}

std::filesystem::path FrameGifRecorder::targetPath(const std::string& fileName) const {
    std::filesystem::path name(fileName);
    if (!fileName.empty() && name.has_parent_path()) {
        if (!name.has_extension()) name += ".gif";
        return name;
    }
    std::string base = fileName.empty() && m_options.timeStamp ? m_options.timeStamp() : fileName;
    if (base.empty()) base = "recording";
    std::filesystem::path path = m_folder / (base + ".gif");
    std::error_code ec;
    // Only generated names get a number, from -2 up to -999; a name passed in is used even if the
    // file exists. A failing exists() returns false and ends the search.
    for (int n = 2; fileName.empty() && std::filesystem::exists(path, ec) && n < 1000; ++n)
        path = m_folder / (base + "-" + std::to_string(n) + ".gif");
    return path;
}

void FrameGifRecorder::stopAndSave(GifSaveCallbacks callbacks, const std::string& fileName) {
    if (m_saving) return;
    m_recording = false;
    auto job = std::make_shared<SaveJob>();
    job->id = m_id;
    job->callbacks = std::move(callbacks);
    m_saving = true;
    m_save = job;
    // Failures known at once also become a finished job, so onFailed comes from frameDrawn() and
    // not from inside this call.
    if (!m_encoder || m_encoder->framesAdded() == 0 || !m_captureError) {
        job->finished = true;
        job->error = !m_captureError ? m_captureError.error() : "nothing was recorded";
        m_encoder.reset();
        return;
    }
    job->encoder = std::move(m_encoder);
    // Worked out here because it calls the timeStamp option and reads m_folder; the thread gets
    // only its own copies of job and path, not the recorder.
    const std::filesystem::path path = targetPath(fileName);
    m_saveThread = std::jthread([job, path] {
        auto bytes = job->encoder->finish([&](int done, int total) {
            std::lock_guard lock(job->mutex);
            job->done = done;
            job->total = total;
        });
        Status written;
        if (!bytes) {
            written = fail(bytes.error());
        } else {
            std::error_code ec;
            if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
            if (ec) written = fail(path.parent_path().string(), ": ", ec.message());
            else written = writeFileBytes(path, *bytes);
        }
        // The result and the finished flag are set under one lock, so whoever sees finished also
        // sees the path or error.
        std::lock_guard lock(job->mutex);
        job->finished = true;
        if (written) job->path = path.string();
        else job->error = written.error();
    });
}

void FrameGifRecorder::deliverSave() {
    // This copy keeps the job alive if a callback calls clear(), and lets the checks below notice
    // it.
    std::shared_ptr<SaveJob> job = m_save;
    int done, total;
    bool finished;
    {
        // Copied out so that callbacks run without the lock and cannot hold up the save thread.
        std::lock_guard lock(job->mutex);
        done = job->done;
        total = job->total;
        finished = job->finished;
    }
    const bool ok = finished && job->error.empty();
    // With 50 of 100 frames done this is 0.475, and with all done 0.95; 1 is reached only once the
    // file is written.
    float p = ok ? 1.f : total > 0 ? kEncodeShare * float(done) / float(total) : 0.f;
    // The ok case covers a save that finished between two calls, so this callback still comes
    // before onFileSaved.
    if (!job->preProcessingReported && (ok || (total > 0 && done == total))) {
        job->preProcessingReported = true;
        if (job->callbacks.onPreProcessingDone) job->callbacks.onPreProcessingDone(job->id);
        if (m_save != job) return;   // the callback cleared the recorder
    }
    // Progress only rises, and a failed save reports none at its end.
    if (p > job->reported && (!finished || ok)) {
        job->reported = p;
        if (job->callbacks.onSaveProgress) job->callbacks.onSaveProgress(job->id, p);
        if (m_save != job) return;
    }
    if (!finished) return;
    // The saving state is cleared before the last callback, so that callback can start a new
    // recording.
    m_save.reset();
    m_saveThread = {};   // joins: the thread has finished
    m_saving = false;
    if (m_autoClear) m_encoder.reset();
    if (ok) {
        if (job->callbacks.onFileSaved) job->callbacks.onFileSaved(job->id, job->path);
    } else if (job->callbacks.onFailed) {
        job->callbacks.onFailed(job->id, job->error);
    }
}

void FrameGifRecorder::releaseFrames() {
    m_encoder.reset();
    m_kept.clear();
    m_kept.shrink_to_fit();
}

// Dropping the job means its remaining callbacks are not called.
void FrameGifRecorder::clear() {
    m_recording = false;
    if (m_save) {
        // Cancelling comes before the join below, which blocks until the thread returns. A job
        // that failed at once has no encoder.
        if (m_save->encoder) m_save->encoder->cancel();
        m_save.reset();
    }
    m_saveThread = {};   // joins
    m_saving = false;
    releaseFrames();
}

} // namespace pw
