#include "platform/image/gif_encoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/image/c_handle.h"
#include "platform/image/gif_palette.h"

namespace pw {
namespace {

constexpr int kTransparent = 255;   // palette slot kept free to mean "unchanged since the last frame"

void closeGif(GifFileType* gif) { EGifCloseFile(gif, nullptr); }
using GifPtr = image_internal::CHandle<GifFileType, closeGif>;
using ColorMapPtr = image_internal::CHandle<ColorMapObject, GifFreeMapObject>;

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

Status checkFrames(const std::vector<Image>& frames) {
    if (frames.empty()) return fail("encodeGif: no frames");
    const Image& first = frames.front();
    if (first.width <= 0 || first.height <= 0 || first.width > 65535 || first.height > 65535)
        return fail("encodeGif: unsupported frame size");
    for (const Image& f : frames)
        if (f.width != first.width || f.height != first.height ||
            f.rgba.size() != std::size_t(f.width) * f.height * 4)
            return fail("encodeGif: frames differ in size");
    return {};
}

struct Rect {
    int x0, y0, x1, y1;   // half-open
};

// Bounding box of pixels whose index changed; at least 1x1, since every frame needs an image.
Rect changedRect(const std::vector<std::uint8_t>& prev, const std::vector<std::uint8_t>& cur, int w, int h) {
    Rect r{w, h, 0, 0};
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* a = prev.data() + std::size_t(y) * w;
        const std::uint8_t* b = cur.data() + std::size_t(y) * w;
        if (std::memcmp(a, b, std::size_t(w)) == 0) continue;
        int first = 0, last = w - 1;
        while (a[first] == b[first]) ++first;
        while (a[last] == b[last]) --last;
        r = {std::min(r.x0, first), std::min(r.y0, y), std::max(r.x1, last + 1), y + 1};
    }
    if (r.x1 <= r.x0) return {0, 0, 1, 1};
    return r;
}

Status putLoopExtension(GifFileType* gif, int count) {
    unsigned char sub[3] = {1, std::uint8_t(count & 0xFF), std::uint8_t((count >> 8) & 0xFF)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, sub) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return gifError("loop extension", gif->Error);
    return {};
}

// Writes the rectangle r of indices; with a previous frame, pixels equal to it become transparent.
Status putFrame(GifFileType* gif, const std::vector<std::uint8_t>& indices,
                const std::vector<std::uint8_t>* previous, int width, Rect r, int delay) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delay;
    gcb.TransparentColor = previous ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    std::size_t len = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(len), ext) == GIF_ERROR)
        return gifError("frame control", gif->Error);
    if (EGifPutImageDesc(gif, r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0, false, nullptr) == GIF_ERROR)
        return gifError("frame header", gif->Error);
    std::vector<GifPixelType> line(std::size_t(r.x1 - r.x0));
    for (int y = r.y0; y < r.y1; ++y) {
        std::size_t row = std::size_t(y) * width + std::size_t(r.x0);
        std::memcpy(line.data(), indices.data() + row, line.size());
        if (previous)
            for (std::size_t x = 0; x < line.size(); ++x)
                if (line[x] == (*previous)[row + x]) line[x] = kTransparent;
        if (EGifPutLine(gif, line.data(), int(line.size())) == GIF_ERROR) return gifError("pixels", gif->Error);
    }
    return {};
}

} // namespace

Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, const GifOptions& options) {
    if (Status s = checkFrames(frames); !s) return fail(s.error());
    const int w = frames.front().width, h = frames.front().height;
    const int delay = std::clamp(options.delayCentiseconds, 0, 65535);

    std::vector<Rgb> palette = medianCutPalette(frames, kTransparent);
    ColorMapPtr colorMap(GifMakeMapObject(256, nullptr));
    if (!colorMap) return fail("encodeGif: out of memory");
    std::memset(colorMap->Colors, 0, sizeof(GifColorType) * 256);
    for (std::size_t i = 0; i < palette.size(); ++i)
        colorMap->Colors[i] = {palette[i][0], palette[i][1], palette[i][2]};

    std::vector<std::uint8_t> out;
    int error = 0;
    GifPtr gif(EGifOpen(&out, writeToVector, &error));
    if (!gif) return gifError("open", error);
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), w, h, 8, 0, colorMap.get()) == GIF_ERROR)
        return gifError("screen", gif->Error);
    if (options.loopCount)
        if (Status s = putLoopExtension(gif.get(), std::clamp(*options.loopCount, 0, 65535)); !s)
            return fail(s.error());

    PaletteMapper mapper(std::move(palette));
    std::vector<std::uint8_t> previous;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::vector<std::uint8_t> indices = mapper.mapFrame(frames[i]);
        Status s = previous.empty()
                       ? putFrame(gif.get(), indices, nullptr, w, {0, 0, w, h}, delay)
                       : putFrame(gif.get(), indices, &previous, w, changedRect(previous, indices, w, h), delay);
        if (!s) return fail(s.error());
        previous = std::move(indices);
        if (options.onProgress) options.onProgress(float(i + 1) / float(frames.size()));
    }
    // Closing writes the trailer, so its result is part of the output.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR) return gifError("close", error);
    return out;
}

Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, int delayCentiseconds, bool loop) {
    GifOptions options;
    options.delayCentiseconds = delayCentiseconds;
    options.loopCount = loop ? std::optional<int>(0) : std::nullopt;
    return encodeGif(frames, options);
}

} // namespace pw
