// SPDX-License-Identifier: MIT
#include "platform/image/png_reader.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image/c_handle.h"
#include "platform/image/image_limits.h"

namespace pw {
namespace {

using Decompressor = image_internal::CHandle<libdeflate_decompressor, libdeflate_free_decompressor>;

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool isType(const std::uint8_t* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

// Chunks after which libpng would give other pixels than the plain samples (gamma and colour
// conversion, a transparent colour key, significant bits): such files are libpng's.
bool changesPixels(const std::uint8_t* type) {
    for (const char* name : {"gAMA", "cHRM", "sRGB", "iCCP", "sBIT", "tRNS"})
        if (isType(type, name)) return true;
    return false;
}

struct Layout {
    std::uint32_t width = 0, height = 0;
    int bpp = 0;                                      // 3 (RGB) or 4 (RGBA)
    std::vector<std::span<const std::uint8_t>> idat;  // the image data, in order
};

// Walks the chunks, checking each one's CRC: a damaged file is left to libpng to judge.
std::optional<Layout> readLayout(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 8 + 25 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
    Layout layout;
    bool sawHeader = false, sawEnd = false;
    for (std::size_t at = 8; at < bytes.size() && !sawEnd;) {
        if (bytes.size() - at < 12) return std::nullopt;
        const std::uint32_t length = be32(bytes.data() + at);
        if (length > bytes.size() - at - 12) return std::nullopt;
        const std::uint8_t* type = bytes.data() + at + 4;
        const std::uint8_t* data = type + 4;
        if (be32(data + length) != libdeflate_crc32(0, type, std::size_t(length) + 4)) return std::nullopt;
        if (!sawHeader) {
            // IHDR: width, height, bit depth 8, colour type 2 or 6, standard compression and
            // filtering, no interlace.
            if (!isType(type, "IHDR") || length != 13) return std::nullopt;
            layout.width = be32(data);
            layout.height = be32(data + 4);
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[10] || data[11] || data[12]) return std::nullopt;
            layout.bpp = data[9] == 6 ? 4 : 3;
            sawHeader = true;
        } else if (isType(type, "IDAT")) {
            layout.idat.emplace_back(data, length);
        } else if (isType(type, "IEND")) {
            sawEnd = true;
        } else if (changesPixels(type) || !(type[0] & 0x20)) {
            // Pixel-changing chunks, and critical chunks other than the image data (PLTE included,
            // which libpng also checks for an RGB picture), are libpng's to handle.
            return std::nullopt;
        }
        at += std::size_t(length) + 12;
    }
    if (!sawHeader || !sawEnd || layout.idat.empty() || !image_internal::sizeAcceptable(layout.width, layout.height))
        return std::nullopt;
    return layout;
}

inline int paeth(int a, int b, int c) {
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// One row back from its filtered form into `out`, `up` being the row above unfiltered (zeros above
// the first). False for a filter type the format does not define.
template <int BPP>
bool unfilterRow(int filter, const std::uint8_t* in, const std::uint8_t* up, std::uint8_t* out, std::size_t n) {
    switch (filter) {
    case 0: std::memcpy(out, in, n); return true;
    case 1:
        for (std::size_t x = 0; x < n; ++x) out[x] = std::uint8_t(in[x] + (x >= BPP ? out[x - BPP] : 0));
        return true;
    case 2:
        for (std::size_t x = 0; x < n; ++x) out[x] = std::uint8_t(in[x] + up[x]);
        return true;
    case 3:
        for (std::size_t x = 0; x < BPP && x < n; ++x) out[x] = std::uint8_t(in[x] + (up[x] >> 1));
        for (std::size_t x = BPP; x < n; ++x) out[x] = std::uint8_t(in[x] + ((out[x - BPP] + up[x]) >> 1));
        return true;
    case 4:
        for (std::size_t x = 0; x < BPP && x < n; ++x) out[x] = std::uint8_t(in[x] + up[x]);
        for (std::size_t x = BPP; x < n; ++x) out[x] = std::uint8_t(in[x] + paeth(out[x - BPP], up[x], up[x - BPP]));
        return true;
    default: return false;
    }
}

#if defined(__SSE2__)
// RGBA rows: each pixel depends on the one to its left, so one pixel's four bytes are taken together
// in 16-bit lanes, as libpng's own SSE2 filters do. Most of the game's atlas rows are Paeth-filtered,
// and byte by byte they cost more than the inflating.
inline __m128i load4(const std::uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline void store4(std::uint8_t* p, __m128i v) {
    int w = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(p, &w, 4);
}

inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i select16(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

template <>
bool unfilterRow<4>(int filter, const std::uint8_t* in, const std::uint8_t* up, std::uint8_t* out, std::size_t n) {
    if (filter == 0 || filter == 2) return unfilterRow<3>(filter, in, up, out, n);   // no left neighbour used
    if (filter < 0 || filter > 4) return false;
    const __m128i zero = _mm_setzero_si128();
    // a: the pixel to the left (unfiltered), b: the one above, c: above-left; 16-bit lanes whose
    // high bytes stay zero, so byte-wise adds wrap as the format says without masking.
    __m128i a = zero, c = zero;
    for (std::size_t x = 0; x + 4 <= n; x += 4) {
        __m128i v = _mm_unpacklo_epi8(load4(in + x), zero);
        __m128i b = _mm_unpacklo_epi8(load4(up + x), zero);
        __m128i predictor;
        if (filter == 1) {
            predictor = a;
        } else if (filter == 3) {
            predictor = _mm_srli_epi16(_mm_add_epi16(a, b), 1);
        } else {
            __m128i pa = _mm_sub_epi16(b, c), pb = _mm_sub_epi16(a, c);
            __m128i pc = abs16(_mm_add_epi16(pa, pb));
            pa = abs16(pa), pb = abs16(pb);
            __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            predictor = select16(_mm_cmpeq_epi16(smallest, pa), a, select16(_mm_cmpeq_epi16(smallest, pb), b, c));
            c = b;
        }
        a = _mm_add_epi8(v, predictor);
        store4(out + x, a);
    }
    return true;
}
#endif

} // namespace

std::optional<Image> readPngQuick(std::span<const std::uint8_t> bytes) {
    std::optional<Layout> layout = readLayout(bytes);
    if (!layout) return std::nullopt;
    const std::size_t w = layout->width, h = layout->height, bpp = std::size_t(layout->bpp);
    const std::size_t stride = w * bpp;
    const std::size_t filteredSize = (stride + 1) * h;

    // One image-data chunk (what our writer makes) inflates in place; several are joined first.
    std::vector<std::uint8_t> joined;
    std::span<const std::uint8_t> zdata = layout->idat.front();
    if (layout->idat.size() > 1) {
        for (auto chunk : layout->idat) joined.insert(joined.end(), chunk.begin(), chunk.end());
        zdata = joined;
    }
    Decompressor decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) return std::nullopt;
    // Left uninitialised: inflating writes every byte before anything reads it.
    std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[filteredSize]);
    std::size_t got = 0;
    if (libdeflate_zlib_decompress(decompressor.get(), zdata.data(), zdata.size(), filtered.get(), filteredSize, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != filteredSize)
        return std::nullopt;

    Image out{int(w), int(h)};
    std::vector<std::uint8_t> zeros(stride, 0);
    if (bpp == 4) {
        // RGBA rows are the picture's own rows: unfiltered straight into it.
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* in = filtered.get() + y * (stride + 1);
            std::uint8_t* row = out.rgba.data() + y * stride;
            const std::uint8_t* up = y ? row - stride : zeros.data();
            if (!unfilterRow<4>(in[0], in + 1, up, row, stride)) return std::nullopt;
        }
        return out;
    }
    std::vector<std::uint8_t> rows(2 * stride);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* in = filtered.get() + y * (stride + 1);
        std::uint8_t* cur = rows.data() + (y & 1) * stride;
        const std::uint8_t* up = y ? rows.data() + ((y + 1) & 1) * stride : zeros.data();
        if (!unfilterRow<3>(in[0], in + 1, up, cur, stride)) return std::nullopt;
        std::uint8_t* dst = out.rgba.data() + y * w * 4;
        for (std::size_t x = 0; x < w; ++x, cur += 3, dst += 4) dst[0] = cur[0], dst[1] = cur[1], dst[2] = cur[2], dst[3] = 255;
    }
    return out;
}

} // namespace pw
