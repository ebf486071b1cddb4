// SPDX-License-Identifier: MIT
#include "platform/audio/clip_info.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace pw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Works out a sound's duration, rate and channel count from raw bytes, without decoding.
// readClipInfo checks the first bytes and hands over to readWav, which walks the chunks up to the
// data size, or to readOgg, which takes the rate from the first page and the length from the last.
// Numbers are put together byte by byte, so the host's byte order does not matter. Failures come
// back as a Result error with the file's name.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::int64_t le64(const std::uint8_t* p) {
    return std::int64_t(std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32);
}

// Reads `count` bytes at `offset`, fewer at the end of the file.
Bytes readAt(std::ifstream& in, std::uint64_t offset, std::size_t count) {
    Bytes b(count);
    // A read that ran into the file's end leaves the stream in a failed state in which seeking
    // fails too; clearing it lets one stream serve many reads.
    in.clear();
    in.seekg(std::streamoff(offset));
    in.read(reinterpret_cast<char*>(b.data()), std::streamsize(count));
    b.resize(std::size_t(in.gcount()));
    return b;
}

Result<ClipInfo> readWav(std::ifstream& in, std::uint64_t size, const std::string& name) {
    // Skips "RIFF", the size field and "WAVE", which readClipInfo has looked at already.
    std::uint64_t pos = 12;
    std::uint16_t channels = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    while (pos + 8 <= size) {
        Bytes h = readAt(in, pos, 8);
        if (h.size() < 8) break;
        std::uint32_t chunkSize = le32(&h[4]);
        std::string id(h.begin(), h.begin() + 4);
        if (id == "fmt ") {
            Bytes f = readAt(in, pos + 8, 16);
            if (f.size() < 16) return fail("readClipInfo: ", name, ": truncated fmt chunk");
            std::uint16_t format = le16(&f[0]);
            // 1 integer PCM, 3 float, 0xFFFE extensible (its sub-format is one of those).
            if (format != 1 && format != 3 && format != 0xFFFE)
                return fail("readClipInfo: ", name, ": unsupported WAV encoding ", std::to_string(format));
            channels = le16(&f[2]);
            rate = le32(&f[4]);
            blockAlign = le16(&f[12]);
        } else if (id == "data") {
            if (rate == 0 || blockAlign == 0 || channels == 0)
                return fail("readClipInfo: ", name, ": data chunk before a valid fmt chunk");
            // Streamed writers leave the size at its maximum; the file's end is the truth then.
            std::uint64_t bytes = std::min<std::uint64_t>(chunkSize, size - (pos + 8));
            // For 16-bit stereo at 44100 Hz blockAlign is 4, so 176402 bytes give 44100 whole
            // frames, or 1 second.
            std::uint64_t frames = bytes / blockAlign;   // whole frames: a cut-off last one does not play
            return ClipInfo{double(frames) / rate, int(rate), channels};
        }
        // A chunk at 12 with 5 bytes of content puts the next header at 12 + 8 + 5 + 1 = 26.
        pos += 8 + chunkSize + (chunkSize & 1);   // chunks are padded to even sizes
    }
    return fail("readClipInfo: ", name, ": WAV without fmt and data chunks");
}

// The table holds the effect of each byte value and is built once, on the first call. The running
// crc goes in and comes out, so a checksum can be chained over separate pieces.
std::uint32_t oggCrc(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
    return crc;
}

// Length of the Ogg page starting at p, or 0 when it is not a whole, intact page.
std::size_t oggPageLength(const std::uint8_t* p, std::size_t avail) {
    if (avail < 27 || p[0] != 'O' || p[1] != 'g' || p[2] != 'g' || p[3] != 'S' || p[4] != 0) return 0;
    std::size_t segs = p[26];
    if (avail < 27 + segs) return 0;
    // Byte 26 counts the segment sizes that follow the fixed 27 bytes, and their sum is the body
    // length: two segments of 255 and 10 give 27 + 2 + 265 = 294.
    std::size_t len = 27 + segs;
    for (std::size_t i = 0; i < segs; ++i) len += p[27 + i];
    if (avail < len) return 0;
    // The checksum is computed with its own field zeroed.
    const std::uint8_t zeros[4] = {};
    // Bytes 0 to 21, four zeros in place of the stored checksum at 22 to 25, then the rest from
    // 26.
    std::uint32_t crc = oggCrc(0, p, 22);
    crc = oggCrc(crc, zeros, 4);
    crc = oggCrc(crc, p + 26, len - 26);
    return crc == le32(p + 22) ? len : 0;
}

Result<ClipInfo> readOgg(std::ifstream& in, std::uint64_t size, const std::string& name) {
    // 65536 bytes hold even the largest possible first page.
    Bytes head = readAt(in, 0, 64 * 1024);
    std::size_t first = oggPageLength(head.data(), head.size());
    if (first == 0) return fail("readClipInfo: ", name, ": damaged first Ogg page");
    // A non-zero page length proves that the header and its segment sizes were read. The 16 bytes
    // asked for next reach to the end of the rate field, at 12 to 15 in the packet.
    std::size_t packet = 27 + head[26];
    if (first < packet + 16 || head[packet] != 1 || std::string(head.begin() + packet + 1, head.begin() + packet + 7) != "vorbis")
        return fail("readClipInfo: ", name, ": Ogg stream is not Vorbis");
    int channels = head[packet + 11];
    std::uint32_t rate = le32(&head[packet + 12]);
    std::uint32_t serial = le32(&head[14]);
    if (rate == 0 || channels == 0) return fail("readClipInfo: ", name, ": Vorbis header without a rate");

    // The last page's granule position is the stream's length in frames. A page is at most 65307 bytes.
    const std::uint64_t tailStart = size > 70000 ? size - 70000 : 0;
    Bytes tail = readAt(in, tailStart, std::size_t(size - tailStart));
    // Goes backwards from the last offset where a 27-byte header still fits, 73 for a tail of 100
    // bytes. An 'O' inside sound data is passed over unless a whole page with a matching checksum
    // starts there.
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        if (tail[i] != 'O') continue;
        std::size_t len = oggPageLength(&tail[i], tail.size() - i);
        // A page with another serial belongs to a different stream in the same file, and its
        // position says nothing about this one.
        if (len == 0 || le32(&tail[i + 14]) != serial) continue;
        if (tailStart + i == 0) break;   // the identification page carries no audio
        std::int64_t granule = le64(&tail[i + 6]);
        if (granule < 0) continue;   // no packet ends on this page
        return ClipInfo{double(granule) / rate, int(rate), channels};
    }
    return fail("readClipInfo: ", name, ": no intact last Ogg page");
}

} // namespace

Result<ClipInfo> readClipInfo(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return fail("readClipInfo: ", name, ": ", ec.message());
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("readClipInfo: ", name, ": cannot open");
    Bytes magic = readAt(in, 0, 12);
    if (magic.size() == 12 && std::string(magic.begin(), magic.begin() + 4) == "RIFF" &&
        std::string(magic.begin() + 8, magic.end()) == "WAVE")
        return readWav(in, size, name);
    if (magic.size() >= 4 && std::string(magic.begin(), magic.begin() + 4) == "OggS") return readOgg(in, size, name);
    return fail("readClipInfo: ", name, ": neither WAV nor Ogg");
}

std::optional<std::filesystem::path> findClipFile(const std::filesystem::path& root, std::string_view resourcePath) {
    for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path p = root / (std::string(resourcePath) + ext);
        std::error_code ec;
        // With an error code, a file that is missing or cannot be examined counts as false and the
        // next extension is tried, where the other form could throw.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

} // namespace pw
