// SPDX-License-Identifier: MIT
#pragma once
// Animated GIF89a encoding for the GIF recorder and `pomwick gif encode`. On worker threads every
// frame is colour-reduced on its own (see gif_quantiser.h), finished in frame order against what
// the viewer shows, and LZW-packed by giflib into a block of its own; the blocks are then joined
// in order. The output depends only on the frames and the options, never on the number of
// threads. Frames are taken as opaque; alpha is ignored.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/gif_quantiser.h"
#include "platform/image/image.h"

namespace pw {

struct GifOptions {
    int delayCentiseconds = 10;        // per frame; 10 = 10 frames per second
    std::optional<int> loopCount = 0;  // "NETSCAPE2.0" repeat count, 0 = forever; none = play once
    GifQuality quality;
    int threads = 1;                   // workers; 1 encodes on the calling thread's pace
    std::function<void(float)> onProgress;   // encodeGif only: 0..1 after each frame, on the calling thread
};

/// Encodes frames one by one as they arrive, on its own worker threads: the GIF recorder feeds it
/// while the recording runs, so finishing has only the last frames left to do. One producer.
class GifStreamEncoder {
public:
    GifStreamEncoder(int width, int height, GifOptions options);
    ~GifStreamEncoder();   // abandons what is left and joins the workers
    GifStreamEncoder(const GifStreamEncoder&) = delete;
    GifStreamEncoder& operator=(const GifStreamEncoder&) = delete;

    /// Queues a frame; an error when its size is not the encoder's or the encoder was finished.
    Status addFrame(Image frame);
    int framesAdded() const;
    /// Frames colour-reduced and packed so far (any thread may ask).
    int framesEncoded() const;
    /// Waits for every queued frame and joins the blocks into the file's bytes. onFrame, when
    /// set, is called on this thread with the count of finished frames while it waits.
    Result<std::vector<std::uint8_t>> finish(const std::function<void(int done, int total)>& onFrame = {});
    /// Stops the workers at the next frame; finish() then fails.
    void cancel();

private:
    struct Job {
        enum Kind { Reduce, Pack } kind;
        int index;
        std::shared_ptr<const Image> frame, previous;
    };
    struct Reduced {
        GifFrameIndices indices;
        std::shared_ptr<const Image> frame;
    };
    void work();
    void finishInOrder(std::unique_lock<std::mutex>& lock);

    int m_width, m_height;
    GifOptions m_options;
    std::shared_ptr<const Image> m_last;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<Job> m_jobs;
    std::vector<std::optional<Reduced>> m_reduced;
    std::vector<GifFrameIndices> m_toPack;     // by frame, between finishing and packing
    std::vector<std::optional<Result<std::vector<std::uint8_t>>>> m_blocks;
    int m_nextToFinish = 0;
    bool m_finishing = false;   // a worker is finishing frames in order
    Image m_canvas;             // what the viewer shows after the last finished frame
    int m_encoded = 0;
    bool m_cancelled = false, m_finished = false, m_stopping = false;
    std::vector<std::jthread> m_workers;
};

/// Encodes frames of one size into a GIF. A pure function: safe on a worker thread, several at once.
Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, const GifOptions& options);

/// Shorthand: loop writes the "NETSCAPE2.0" extension with repeat count 0 (forever).
Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, int delayCentiseconds, bool loop);

/// The frame's block of a GIF stream (graphic control extension, image descriptor, local colour
/// table, LZW data), LZW-packed by giflib.
Result<std::vector<std::uint8_t>> encodeGifFrameBlock(const GifFrameIndices& frame, int screenWidth, int screenHeight,
                                                     int delayCentiseconds);

} // namespace pw
