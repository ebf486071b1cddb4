// SPDX-License-Identifier: MIT
#include "platform/image/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/image/c_handle.h"

namespace pw {
namespace {

// giflib writes a whole stream: header (6 bytes), logical screen descriptor (7) and, at the end,
// the trailer (1). A frame's block is what lies between.
constexpr std::size_t kHeaderBytes = 13;
// Closing a giflib stream writes this byte. It is cut from the head and from each frame block, and
// finish() appends a single one.
constexpr std::uint8_t kTrailer = 0x3B;

// Deleter for early returns, where an error is already being reported; closeStream is the path
// that checks the close.
void closeGif(GifFileType* gif) { EGifCloseFile(gif, nullptr); }
using GifPtr = image_internal::CHandle<GifFileType, closeGif>;
using ColorMapPtr = image_internal::CHandle<ColorMapObject, GifFreeMapObject>;

// giflib's write callback. UserData is the vector given to openStream, which must outlive the
// handle. The exception is caught here because it must not unwind through C code.
int writeToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0;   // giflib reports the short write as an error
    }
    return length;
}

Error gifError(const char* what, int code) {
    const char* text = GifErrorString(code);
    return fail("encodeGif: ", what, ": ", text ? text : "unknown error");
}

// GIF stores the screen's width and height in 16 bits each.
bool sizeOk(int w, int h) { return w > 0 && h > 0 && w <= 65535 && h <= 65535; }

// Opens a giflib stream into `out` with the screen descriptor written (no global colour table).
Result<GifPtr> openStream(std::vector<std::uint8_t>& out, int width, int height) {
    int error = 0;
    GifPtr gif(EGifOpen(&out, writeToVector, &error));
    if (!gif) return gifError("open", error);
    // Selects GIF89a, which the extension blocks need. It has to come before the screen
    // descriptor, because that call also writes the version.
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, nullptr) == GIF_ERROR)
        return gifError("screen", gif->Error);
    return gif;
}

// EGifCloseFile takes over the handle, so release() keeps the deleter from closing it a second
// time.
Status closeStream(GifPtr gif) {
    int error = 0;
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) return gifError("close", error);
    return {};
}

// File start: header, screen descriptor and the loop extension; no trailer.
Result<std::vector<std::uint8_t>> fileHead(int width, int height, std::optional<int> loopCount) {
    std::vector<std::uint8_t> out;
    auto gif = openStream(out, width, height);
    if (!gif) return fail(gif.error());
    if (loopCount) {
        int count = std::clamp(*loopCount, 0, 65535);
        // Sub-block id 1, then the count with its low byte first: 300 becomes {1, 44, 1}.
        unsigned char sub[3] = {1, std::uint8_t(count & 0xFF), std::uint8_t((count >> 8) & 0xFF)};
        GifFileType* g = gif->get();
        if (EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
            EGifPutExtensionBlock(g, 11, "NETSCAPE2.0") == GIF_ERROR || EGifPutExtensionBlock(g, 3, sub) == GIF_ERROR ||
            EGifPutExtensionTrailer(g) == GIF_ERROR)
            return gifError("loop extension", g->Error);
    }
    if (Status s = closeStream(std::move(*gif)); !s) return fail(s.error());
    if (out.size() < kHeaderBytes + 1 || out.back() != kTrailer) return fail("encodeGif: unexpected stream head");
    out.pop_back();
    return out;
}

// Colour tables hold a power of two entries, at least 2: 1 colour gives 1 bit, 5 give 3 and 256
// give 8.
int bitsFor(std::size_t colours) {
    int bits = 1;
    while ((std::size_t(1) << bits) < colours) ++bits;
    return bits;
}

} // namespace

// Lets giflib write a complete one-frame file, then cuts off the 13 head bytes and the trailer.
// Stream and buffer are local, so workers can run this in parallel without the lock.
Result<std::vector<std::uint8_t>> encodeGifFrameBlock(const GifFrameIndices& frame, int screenWidth, int screenHeight,
                                                     int delayCentiseconds) {
    if (!sizeOk(screenWidth, screenHeight) || frame.width <= 0 || frame.height <= 0 ||
        frame.left + frame.width > screenWidth || frame.top + frame.height > screenHeight ||
        frame.indices.size() != std::size_t(frame.width) * frame.height || frame.palette.empty() ||
        frame.palette.size() > 256)
        return fail("encodeGif: inconsistent frame");
    const int bits = bitsFor(frame.palette.size());
    // giflib accepts only power-of-two sizes, so the table is rounded up and the rest zeroed: 200
    // colours get 256 entries, the last 56 black.
    ColorMapPtr map(GifMakeMapObject(1 << bits, nullptr));
    if (!map) return fail("encodeGif: out of memory");
    std::memset(map->Colors, 0, sizeof(GifColorType) * std::size_t(1 << bits));
    for (std::size_t i = 0; i < frame.palette.size(); ++i)
        map->Colors[i] = {frame.palette[i][0], frame.palette[i][1], frame.palette[i][2]};

    std::vector<std::uint8_t> out;
    auto gif = openStream(out, screenWidth, screenHeight);
    if (!gif) return fail(gif.error());
    GifFileType* g = gif->get();
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;   // the next frame draws over this one
    gcb.UserInputFlag = false;
    gcb.DelayTime = std::clamp(delayCentiseconds, 0, 65535);
    gcb.TransparentColor = frame.transparent >= 0 ? frame.transparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    std::size_t len = EGifGCBToExtension(&gcb, ext);
    // The control extension applies to the image after it, so it has to precede the image
    // descriptor.
    if (EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_ERROR)
        return gifError("frame control", g->Error);
    if (EGifPutImageDesc(g, frame.left, frame.top, frame.width, frame.height, false, map.get()) == GIF_ERROR)
        return gifError("frame header", g->Error);
    // EGifPutLine takes a mutable row, while the frame is const, so each row is copied first.
    std::vector<GifPixelType> line(std::size_t(frame.width));
    for (int y = 0; y < frame.height; ++y) {
        std::memcpy(line.data(), frame.indices.data() + std::size_t(y) * frame.width, line.size());
        if (EGifPutLine(g, line.data(), frame.width) == GIF_ERROR) return gifError("pixels", g->Error);
    }
    // Close before checking the bytes: the trailer is written only now.
    if (Status s = closeStream(std::move(*gif)); !s) return fail(s.error());
    if (out.size() < kHeaderBytes + 1 || out.back() != kTrailer) return fail("encodeGif: unexpected frame stream");
    return std::vector<std::uint8_t>(out.begin() + std::ptrdiff_t(kHeaderBytes), out.end() - 1);
}

// The workers start here and use the other members at once; m_workers is declared last, so those
// are already constructed.
GifStreamEncoder::GifStreamEncoder(int width, int height, GifOptions options)
    : m_width(width), m_height(height), m_options(std::move(options)) {
    int n = std::clamp(m_options.threads, 1, 64);
    for (int i = 0; i < n; ++i) m_workers.emplace_back([this] { work(); });
}

// The workers wait on m_wake rather than on a stop token, so m_stopping must be set before the
// join. A frame being worked on is completed first.
GifStreamEncoder::~GifStreamEncoder() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_workers.clear();   // joins
}

// Pairs each frame with the source frame before it, not with the canvas, so frames can be reduced
// in parallel. m_last is used outside the lock, hence the single producer.
Status GifStreamEncoder::addFrame(Image frame) {
    if (!sizeOk(m_width, m_height)) return fail("encodeGif: unsupported frame size");
    if (frame.width != m_width || frame.height != m_height ||
        frame.rgba.size() != std::size_t(frame.width) * frame.height * 4)
        return fail("encodeGif: frames differ in size");
    auto image = std::make_shared<const Image>(std::move(frame));
    {
        std::lock_guard lock(m_mutex);
        if (m_finished || m_cancelled) return fail("encodeGif: the encoder was finished");
        // The index is taken before the three vectors grow together, so one number addresses a
        // frame's slot in each of them.
        m_jobs.push_back({Job::Reduce, int(m_blocks.size()), image, m_last});
        m_blocks.emplace_back();
        m_reduced.emplace_back();
        m_toPack.emplace_back();
    }
    m_last = std::move(image);
    m_wake.notify_one();
    return {};
}

int GifStreamEncoder::framesAdded() const {
    std::lock_guard lock(m_mutex);
    return int(m_blocks.size());
}

// A frame whose packing failed counts too; finish() finds the error in its block.
int GifStreamEncoder::framesEncoded() const {
    std::lock_guard lock(m_mutex);
    return m_encoded;
}

// Wakes finish() so that it can fail. The threads themselves stay until the destructor.
void GifStreamEncoder::cancel() {
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_jobs.clear();
    }
    m_done.notify_all();
}

// Holds the lock except during pixel work. Growing vectors may move their slots, so a job's data
// is moved into locals before unlocking.
void GifStreamEncoder::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.kind == Job::Reduce) {
            lock.unlock();
            // Braced initialisers run left to right, so the frame is read before its pointer is
            // moved away.
            Reduced r{reduceGifFrame(*job.frame, job.previous.get(), m_options.quality), std::move(job.frame)};
            job.previous.reset();
            lock.lock();
            m_reduced[std::size_t(job.index)] = std::move(r);
            // If another worker is finishing, it picks this frame up: it checks m_reduced again
            // under the lock before clearing m_finishing.
            if (!m_finishing) finishInOrder(lock);
        } else {
            GifFrameIndices indices = std::move(m_toPack[std::size_t(job.index)]);
            lock.unlock();
            auto block = encodeGifFrameBlock(indices, m_width, m_height, m_options.delayCentiseconds);
            lock.lock();
            m_blocks[std::size_t(job.index)] = std::move(block);
            ++m_encoded;
            m_done.notify_all();
        }
    }
}

// Finishes reduced frames in frame order, one worker at a time (the canvas is shared), and queues
// each for packing. Called and returns with the lock held.
void GifStreamEncoder::finishInOrder(std::unique_lock<std::mutex>& lock) {
    m_finishing = true;
    // Stops at the first gap. If frames 1 and 2 are reduced before 0, they wait, and the worker
    // that delivers 0 finishes all three in order.
    while (!m_stopping && m_nextToFinish < int(m_reduced.size()) && m_reduced[std::size_t(m_nextToFinish)]) {
        const int index = m_nextToFinish;
        Reduced r = std::move(*m_reduced[std::size_t(index)]);
        m_reduced[std::size_t(index)].reset();
        lock.unlock();
        finishGifFrame(r.indices, *r.frame, m_canvas, m_options.quality, index);
        r.frame.reset();
        lock.lock();
        m_toPack[std::size_t(index)] = std::move(r.indices);
        // Packing goes first: it frees memory, and finish() waits for it.
        m_jobs.push_front({Job::Pack, index, nullptr, nullptr});
        m_wake.notify_one();
        ++m_nextToFinish;
    }
    m_finishing = false;
}

// Call it once, after the last addFrame: it refuses further frames, which fixes the total, and it
// empties the blocks while joining them.
Result<std::vector<std::uint8_t>> GifStreamEncoder::finish(const std::function<void(int, int)>& onFrame) {
    int total = 0;
    {
        std::unique_lock lock(m_mutex);
        m_finished = true;
        total = int(m_blocks.size());
        int reported = -1;
        for (;;) {
            if (m_cancelled) return fail("encodeGif: cancelled");
            if (onFrame && m_encoded != reported) {
                reported = m_encoded;
                // Unlocked so that the callback may call framesEncoded() or cancel() without
                // deadlocking. The first report comes at once, even with 0 frames done, and later
                // counts may skip numbers.
                lock.unlock();
                onFrame(reported, total);
                lock.lock();
                continue;   // look again: more may have finished meanwhile
            }
            if (m_encoded == total) break;
            m_done.wait(lock);
        }
    }
    m_last.reset();
    if (total == 0) return fail("encodeGif: no frames");
    auto head = fileHead(m_width, m_height, m_options.loopCount);
    if (!head) return fail(head.error());
    std::vector<std::uint8_t> out = std::move(*head);
    std::size_t size = out.size() + 1;
    // With all frames counted, each slot is filled and no worker writes to it, so no lock is
    // needed. The first failed frame fails the whole file.
    for (auto& b : m_blocks) {
        if (!*b) return fail(b->error());
        size += (*b)->size();
    }
    out.reserve(size);
    for (auto& b : m_blocks) {
        out.insert(out.end(), (*b)->begin(), (*b)->end());
        // Frees each block once copied, to limit peak memory.
        b.reset();
    }
    out.push_back(kTrailer);
    return out;
}

Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, const GifOptions& options) {
    if (frames.empty()) return fail("encodeGif: no frames");
    const Image& first = frames.front();
    if (!sizeOk(first.width, first.height)) return fail("encodeGif: unsupported frame size");
    GifOptions o = options;
    // Progress is reported by the lambda below, from the caller's own options.
    o.onProgress = nullptr;
    GifStreamEncoder encoder(first.width, first.height, o);
    for (const Image& f : frames)
        if (Status s = encoder.addFrame(f); !s) return fail(s.error());
    int last = 0;
    return encoder.finish([&](int done, int total) {
        if (options.onProgress && done > last) {
            // Fills in skipped counts: going from 2 to 5 of 10 reports 0.3, 0.4 and 0.5. The
            // initial 0 is not reported.
            for (int i = last + 1; i <= done; ++i) options.onProgress(float(i) / float(total));
            last = done;
        }
    });
}

Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, int delayCentiseconds, bool loop) {
    GifOptions options;
    options.delayCentiseconds = delayCentiseconds;
    // An empty count makes fileHead leave out the loop extension, whereas 0 would repeat forever.
    options.loopCount = loop ? std::optional<int>(0) : std::nullopt;
    return encodeGif(frames, options);
}

} // namespace pw
