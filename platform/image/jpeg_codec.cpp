// SPDX-License-Identifier: MIT
#include "platform/image/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>

#include "platform/image/c_handle.h"
#include "platform/image/image_limits.h"

namespace pw {
namespace {

using TjHandle = image_internal::CHandle<void, tjDestroy>;
using TjBuffer = image_internal::CHandle<unsigned char, tjFree>;

// Copies the text into a string, so the message outlives the handle that the caller destroys on
// returning.
std::string tjMessage(const TjHandle& tj) { return tjGetErrorStr2(tj.get()); }

} // namespace

// A width of 0 tells decodeJpegOfSize to accept whatever size the header gives.
Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes) { return decodeJpegOfSize(bytes, 0, 0); }

Result<Image> decodeJpegOfSize(std::span<const std::uint8_t> bytes, int width, int height) {
    // The length test comes first so that the two marker bytes, FF D8, can be read from short or
    // empty input.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return fail("decodeJpeg: not a JPEG");
    TjHandle tj(tjInitDecompress());
    if (!tj) return fail("decodeJpeg: cannot start decoder");
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    // Reads only the header, so both size checks below run before the pixel buffer exists.
    if (tjDecompressHeader3(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), &w, &h,
                            &subsampling, &colorspace) != 0)
        return fail("decodeJpeg: ", tjMessage(tj));
    if (!image_internal::sizeAcceptable(w, h))
        return fail("decodeJpeg: unsupported size ", std::to_string(w), "x", std::to_string(h));
    // Only width switches this check on; with a width of 0 or less, height is ignored.
    if (width > 0 && (w != width || h != height))
        return fail("decodeJpeg: ", std::to_string(w), "x", std::to_string(h), " where ", std::to_string(width), "x",
                    std::to_string(height), " belongs");
    // The decoder writes w * h * 4 bytes here; the pitch of 0 passed below means rows follow each
    // other without padding.
    Image out(w, h);
    // TJPF_RGBA fills alpha with 255. A nonzero return includes warnings such as "premature end of
    // JPEG file", which is how truncation shows.
    if (tjDecompress2(tj.get(), bytes.data(), static_cast<unsigned long>(bytes.size()), out.rgba.data(), w,
                      0, h, TJPF_RGBA, TJFLAG_ACCURATEDCT) != 0)
        return fail("decodeJpeg: ", tjMessage(tj));
    return out;
}

Result<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
    // The compressor gets a pointer and dimensions but no buffer length, so the buffer must match
    // them exactly or it would read past the end.
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * image.height * 4)
        return fail("encodeJpeg: empty or inconsistent image");
    TjHandle tj(tjInitCompress());
    if (!tj) return fail("encodeJpeg: cannot start encoder");
    // Starting from null with size 0 makes TurboJPEG allocate the output buffer itself and grow it
    // as needed.
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    int rc = tjCompress2(tj.get(), image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &raw, &size,
                         TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT);
    // Takes ownership before rc is looked at, so a buffer left by a failed compression is freed as
    // well.
    TjBuffer owned(raw);
    if (rc != 0) return fail("encodeJpeg: ", tjMessage(tj));
    // The bytes are copied out because TurboJPEG's buffer has to go back through tjFree, which a
    // vector cannot do.
    return std::vector<std::uint8_t>(owned.get(), owned.get() + size);
}

} // namespace pw
