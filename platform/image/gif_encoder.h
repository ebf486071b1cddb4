#pragma once
// Animated GIF89a encoding for the GIF recorder. Colours: one median-cut palette of up to 255
// colours shared by all frames, mapped with a light ordered dither (see gif_palette.h). After the
// first frame only the rectangle that changed is stored, with unchanged pixels transparent, which
// keeps recordings of a mostly still scene small. Frames are taken as opaque; alpha is ignored.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/base/result.h"
#include "platform/image/image.h"

namespace pw {

struct GifOptions {
    int delayCentiseconds = 10;        // per frame; 10 = 10 frames per second
    std::optional<int> loopCount = 0;  // "NETSCAPE2.0" repeat count, 0 = forever; none = play once
    std::function<void(float)> onProgress;   // 0..1 after each frame, on the encoding thread
};

/// Encodes frames of one size into a GIF. A pure function: safe on a worker thread, several at once.
Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, const GifOptions& options);

/// Shorthand: loop writes the "NETSCAPE2.0" extension with repeat count 0 (forever).
Result<std::vector<std::uint8_t>> encodeGif(const std::vector<Image>& frames, int delayCentiseconds, bool loop);

} // namespace pw
