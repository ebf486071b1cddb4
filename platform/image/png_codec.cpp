// SPDX-License-Identifier: MIT
#include "platform/image/png_codec.h"

#include <libdeflate.h>
#include <png.h>

#include <cstdio>
#include <cstring>

#include "platform/image/file_bytes.h"
#include "platform/image/image_limits.h"
#include "platform/image/png_reader.h"
#include "platform/image/png_writer.h"

// libpng reports errors by longjmp. We use its simplified API, whose setjmp lives inside libpng
// (png_safe_execute), so no longjmp ever crosses one of our frames with live C++ objects.

namespace pw {
namespace {

// png_image owns libpng state until finished or freed; this guarantees the free on every path.
struct PngImage {
    png_image img;
    PngImage() {
        // libpng wants the struct zeroed and the version set before any call. Zeroing also leaves
        // its state pointer null, so the destructor has nothing to free if no call was made.
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
    }
    ~PngImage() { png_image_free(&img); }
    // A copy would share libpng's state pointer and free it a second time.
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

// libpng and the quick writer take their row layout from width and height, so the buffer has to
// hold exactly that many RGBA pixels.
bool validImage(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == std::size_t(image.width) * image.height * 4;
}

} // namespace

Result<Image> decodePng(std::span<const std::uint8_t> bytes) {
    // An empty result means only that the quick reader declined, for an unsupported format or for
    // damage; libpng then decides and supplies the error text.
    if (std::optional<Image> quick = readPngQuick(bytes)) return std::move(*quick);
    return decodePngWithLibpng(bytes);
}

Result<Image> decodePngWithLibpng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("decodePng: not a PNG");
    PngImage png;
    // Parses the header and fills in width, height and the source format; pixels are decoded only
    // by the finish call below.
    if (!png_image_begin_read_from_memory(&png.img, bytes.data(), bytes.size()))
        return fail("decodePng: ", png.img.message);
    // Must precede the allocation. It also bounds both sides to 16384, so the unsigned values fit
    // the int casts below.
    if (!image_internal::sizeAcceptable(png.img.width, png.img.height))
        return fail("decodePng: unsupported size ", std::to_string(png.img.width), "x",
                    std::to_string(png.img.height));
    // Set between begin and finish: begin stores the file's own format here, and finish converts
    // to whatever it finds.
    png.img.format = PNG_FORMAT_RGBA;   // 8-bit sRGB, straight alpha
    Image out(int(png.img.width), int(png.img.height));
    // The row stride of 0 means tightly packed rows; the null arguments are the background and the
    // colour map, neither needed for RGBA output.
    if (!png_image_finish_read(&png.img, nullptr, out.rgba.data(), 0, nullptr))
        return fail("decodePng: ", png.img.message);
    return out;
}

Result<std::vector<std::uint8_t>> encodePng(const Image& image, PngCompression compression) {
    if (!validImage(image)) return fail("encodePng: empty or inconsistent image");
    if (compression == PngCompression::Fast) return writePngQuick(image);
    // The simplified API writes only into a buffer of known size. Measuring first would compress
    // twice, so guess generously and compress again only when the guess was too small.
    png_alloc_size_t capacity = image.rgba.size() / 4 + 4096;
    // The second round runs only if the first buffer was too small. A 1000x1000 picture starts
    // with 4000000 / 4 + 4096 = 1004096 bytes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Built anew for each attempt, so the second starts without state left over from the
        // failed write.
        PngImage png;
        png.img.width = png_uint_32(image.width);
        png.img.height = png_uint_32(image.height);
        png.img.format = PNG_FORMAT_RGBA;
        if (compression == PngCompression::Fast) png.img.flags |= PNG_IMAGE_FLAG_FAST;
        std::vector<std::uint8_t> bytes(capacity);
        // Goes in as the room available and comes back as the bytes written or, when the buffer
        // was too small, the bytes needed.
        png_alloc_size_t size = capacity;
        if (png_image_write_to_memory(&png.img, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
            bytes.resize(size);
            return bytes;
        }
        // A failure that does not ask for more room has some other cause, so trying again would
        // not help.
        if (size <= capacity) return fail("encodePng: ", png.img.message);
        capacity = size;   // libpng told us what it needs
    }
    return fail("encodePng: output buffer too small");
}

// Scans the existing chunks to see what is there, builds the missing ones in a separate buffer and
// inserts them in one step. Pixel data is never decoded or recompressed.
std::vector<std::uint8_t> withGalleryChunks(std::span<const std::uint8_t> png, std::string_view creationTime) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> out(png.begin(), png.end());
    // Reads four big-endian bytes without a bounds check; the size test and the loop condition
    // ensure they exist.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    // The header must be the first chunk: signature, then IHDR of 13 bytes.
    if (png.size() < 33 || std::memcmp(png.data(), kSignature, 8) != 0 || u32(8) != 13 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return out;
    bool hasSrgb = false, hasCreation = false, hasColourInfo = false;
    // The 12 bytes are a chunk's fixed cost: length, type and CRC at 4 each. Requiring them here
    // also keeps the subtraction below from wrapping.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = u32(at);
        // A length running past the end stops the scan, but what was found so far still decides
        // which chunks are added.
        if (length > png.size() - at - 12) break;
        const std::uint8_t* type = png.data() + at + 4;
        if (!std::memcmp(type, "sRGB", 4)) hasSrgb = true;
        // A picture that says its own colour space keeps it.
        if (!std::memcmp(type, "iCCP", 4) || !std::memcmp(type, "gAMA", 4) || !std::memcmp(type, "cHRM", 4)) hasColourInfo = true;
        // 14 is the 13 letters plus the zero that ends the keyword. Testing the length first keeps
        // the comparison inside the chunk's data.
        if (!std::memcmp(type, "tEXt", 4) && length >= 14 && !std::memcmp(type + 4, "Creation Time\0", 14)) hasCreation = true;
        if (!std::memcmp(type, "IEND", 4)) break;
        at += 12 + length;
    }
    std::vector<std::uint8_t> chunks;
    // Appends a complete chunk: length, type, data, CRC. The length counts the data alone, so an
    // sRGB chunk says 1 though it takes 13 bytes.
    auto chunk = [&](const char* kind, std::span<const std::uint8_t> data) {
        auto put = [&](std::uint32_t v) {
            for (int shift = 24; shift >= 0; shift -= 8) chunks.push_back(std::uint8_t(v >> shift));
        };
        put(std::uint32_t(data.size()));
        // Marks the type field, because the CRC covers type and data but not the length before
        // them.
        std::size_t start = chunks.size();
        chunks.insert(chunks.end(), kind, kind + 4);
        chunks.insert(chunks.end(), data.begin(), data.end());
        put(std::uint32_t(libdeflate_crc32(0, chunks.data() + start, data.size() + 4)));
    };
    if (!hasSrgb && !hasColourInfo) {
        const std::uint8_t perceptual[1] = {0};
        chunk("sRGB", perceptual);
    }
    if (!hasCreation && !creationTime.empty()) {
        std::vector<std::uint8_t> text;
        const char key[] = "Creation Time";
        text.insert(text.end(), key, key + sizeof key);   // with its terminating zero
        // Drops control and non-ASCII characters, so no stray zero byte can end up in the text.
        for (char c : creationTime)
            if (c >= 0x20 && c < 0x7f) text.push_back(std::uint8_t(c));   // Latin-1 text; ours is ASCII
        chunk("tEXt", text);
    }
    // 33 is the 8-byte signature plus the 25-byte IHDR chunk. Going in directly after it puts sRGB
    // ahead of the palette and image data, as PNG requires.
    out.insert(out.begin() + 33, chunks.begin(), chunks.end());
    return out;
}

// A read error is passed on as it is, while a decode error gets the path added, since decodePng
// sees only bytes.
Result<Image> loadPngFile(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return fail(bytes.error());
    auto image = decodePng(*bytes);
    if (!image) return fail(path.string(), ": ", image.error());
    return image;
}

Result<PngSize> readPngSize(const std::filesystem::path& path) {
    // Signature (8 bytes), then the IHDR chunk: length, type, width and height big-endian.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(path.string(), ": cannot open");
    // 24 bytes reach exactly to the end of the height: 8 of signature, 8 of chunk length and type,
    // 4 each for width and height.
    unsigned char head[24] = {};
    std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // A short read is refused first, so a truncated file cannot pass off the zero-filled rest as
    // its size.
    if (got < sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return fail(path.string(), ": not a PNG file");
    auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) | head[at + 3];
    };
    // Bytes 00 00 04 38 at offset 16 give a width of 1080. The values stay unsigned until the
    // range check makes the int casts lossless.
    std::uint32_t w = be32(16), h = be32(20);
    if (!image_internal::sizeAcceptable(w, h))
        return fail(path.string(), ": picture size out of range");
    return PngSize{int(w), int(h)};
}

// Encoding finishes before the path is touched, so a picture that cannot be encoded leaves an
// existing file as it was.
Status savePngFile(const Image& image, const std::filesystem::path& path, PngCompression compression) {
    auto bytes = encodePng(image, compression);
    if (!bytes) return fail(path.string(), ": ", bytes.error());
    return writeFileBytes(path, *bytes);
}

} // namespace pw
