// SPDX-License-Identifier: MIT
#include "platform/image/png_writer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/image/c_handle.h"

namespace pw {
namespace {

using Compressor = image_internal::CHandle<libdeflate_compressor, libdeflate_free_compressor>;

// Most significant byte first, the order PNG uses for its integers: 300 goes out as 0, 0, 1, 44.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v >> 24));
    out.push_back(std::uint8_t(v >> 16));
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}

// Appends one whole chunk: length, type, data, CRC. `data` may be null when size is 0, as for
// IEND.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    putU32(out, std::uint32_t(size));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    // The CRC covers the four type bytes and the data but not the length, hence `start` taken
    // after the length and size + 4 here.
    putU32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

// Reads the byte as signed before taking its magnitude, so 255 counts as 1 and 128 as 128.
int absByte(std::uint8_t v) { return std::abs(int(std::int8_t(v))); }

// Paeth without branches on the order of comparisons, as the format defines it.
inline int paeth(int a, int b, int c) {
    // The distances from the estimate a + b - c to each neighbour, with the estimate cancelled
    // out. With a = 10, b = 20, c = 12 they are 8, 2 and 6, so b is taken. Ties go to a, then b; a
    // decoder breaks them the same way, so this order must stay.
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Sum of |residual| for each of the five filters over one row, eight bytes at a time in 16-bit
// lanes (GCC vector types, so any target gets its own SIMD), and the tail byte by byte.
using V8 = short __attribute__((vector_size(16)));
using U8x8 = unsigned char __attribute__((vector_size(8)));

// Widens eight bytes to 16-bit lanes, so later differences and sums keep their sign and carry. The
// memcpy is there because p may have any alignment.
inline V8 load8(const std::uint8_t* p) {
    U8x8 b;
    std::memcpy(&b, p, 8);
    return __builtin_convertvector(b, V8);
}

// |residual| as the signed byte the filter stores.
inline V8 absResidual(V8 v, V8 predictor) {
    // The mask wraps the difference as a byte would: 10 - 20 gives 246, and the next line turns
    // that into 10. Must agree with absByte, which scores the tail of the same row.
    V8 r = (v - predictor) & 255;
    return r >= 128 ? 256 - r : r;
}

inline long laneSum(V8 v) {
    long s = 0;
    for (int i = 0; i < 8; ++i) s += v[i];
    return s;
}

// Scores the filters without writing anything. The first pixel is left out, so that x - BPP stays
// inside both rows; this bears only on which filter wins, as applyFilter encodes that pixel too.
// `u` is the unfiltered row above.
template <int BPP>
void filterCosts(const std::uint8_t* r, const std::uint8_t* u, std::size_t n, long cost[5]) {
    long total[5] = {0, 0, 0, 0, 0};
    std::size_t x = BPP;
    while (x + 8 <= n) {
        // At most 128 steps of at most 128 per lane: the 16-bit sums cannot overflow.
        V8 s0{}, s1{}, s2{}, s3{}, s4{};
        for (int k = 0; k < 128 && x + 8 <= n; ++k, x += 8) {
            V8 a = load8(r + x - BPP), b = load8(u + x), c = load8(u + x - BPP), v = load8(r + x);
            V8 pa = b - c, pb = a - c, pc = a + b - c - c;
            pa = pa < 0 ? -pa : pa;
            pb = pb < 0 ? -pb : pb;
            pc = pc < 0 ? -pc : pc;
            V8 paeth = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            s0 += absResidual(v, V8{});
            s1 += absResidual(v, a);
            s2 += absResidual(v, b);
            s3 += absResidual(v, (a + b) >> 1);
            s4 += absResidual(v, paeth);
        }
        // Empties the narrow lanes into the long totals before the next block starts them from
        // zero again.
        total[0] += laneSum(s0), total[1] += laneSum(s1), total[2] += laneSum(s2), total[3] += laneSum(s3),
            total[4] += laneSum(s4);
    }
    for (; x < n; ++x) {
        int a = r[x - BPP], b = u[x], c = u[x - BPP], v = r[x];
        total[0] += absByte(std::uint8_t(v));
        total[1] += absByte(std::uint8_t(v - a));
        total[2] += absByte(std::uint8_t(v - b));
        total[3] += absByte(std::uint8_t(v - ((a + b) >> 1)));
        total[4] += absByte(std::uint8_t(v - paeth(a, b, c)));
    }
    std::copy(total, total + 5, cost);
}

// Writes the n residuals of one row with filter f; any value beyond 3 means Paeth. Left of the
// first pixel counts as 0. Residuals wrap modulo 256 (3 - 5 is stored as 254), which the decoder
// undoes by adding modulo 256.
template <int BPP>
void applyFilter(int f, const std::uint8_t* r, const std::uint8_t* u, std::uint8_t* o, std::size_t n) {
    switch (f) {
    case 0: std::memcpy(o, r, n); break;
    case 1:
        for (std::size_t x = 0; x < n; ++x) o[x] = std::uint8_t(r[x] - (x >= BPP ? r[x - BPP] : 0));
        break;
    case 2:
        for (std::size_t x = 0; x < n; ++x) o[x] = std::uint8_t(r[x] - u[x]);
        break;
    case 3:
        // The sum is made in int, so 255 + 255 is halved to 255 and not cut to a byte first.
        for (std::size_t x = 0; x < n; ++x) o[x] = std::uint8_t(r[x] - (((x >= BPP ? r[x - BPP] : 0) + u[x]) >> 1));
        break;
    default:
        for (std::size_t x = 0; x < n; ++x)
            o[x] = std::uint8_t(r[x] - paeth(x >= BPP ? r[x - BPP] : 0, u[x], x >= BPP ? u[x - BPP] : 0));
        break;
    }
}

// Rows [y0, y1) of the unfiltered picture into the filtered stream (filter byte, then bytes).
template <int BPP>
void filterRows(const std::uint8_t* raw, const std::uint8_t* zeros, std::size_t stride, int y0, int y1,
                std::uint8_t* out) {
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* r = raw + std::size_t(y) * stride;
        // Prediction uses the unfiltered row above, never filtered output, so threads can take
        // separate row ranges without waiting for each other. The top row is predicted from zeros.
        const std::uint8_t* u = y > 0 ? r - stride : zeros;
        long cost[5];
        filterCosts<BPP>(r, u, stride, cost);
        // On a tie min_element returns the first, so the lower filter number wins.
        int best = int(std::min_element(cost, cost + 5) - cost);
        std::uint8_t* o = out + std::size_t(y) * (stride + 1);
        o[0] = std::uint8_t(best);
        applyFilter<BPP>(best, r, u, o + 1, stride);
    }
}

} // namespace

Result<std::vector<std::uint8_t>> writePngQuick(const Image& image, const PngWriteOptions& options) {
    if (image.empty() || image.rgba.size() != std::size_t(image.width) * image.height * 4)
        return fail("encodePng: empty or inconsistent image");
    const int w = image.width, h = image.height;
    bool opaque = true;
    // Stops at the first alpha below 255; one such pixel makes the whole picture RGBA.
    for (std::size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    const int bpp = opaque ? 3 : 4;
    const std::size_t stride = std::size_t(w) * std::size_t(bpp);

    // hardware_concurrency may return 0 when it cannot tell; the clamp below turns that into 1.
    int threads = options.threads > 0 ? options.threads : int(std::thread::hardware_concurrency());
    // Each thread gets at least 64 rows, and there are at most four: 200 rows allow 3 threads,
    // with ranges 0-66, 66-133 and 133-200. The cap holds for an explicit options.threads too.
    threads = std::clamp(threads, 1, std::max(1, std::min(4, h / 64)));
    // Left uninitialised: every byte is written before it is read, and zero-filling megabytes
    // costs as much as filtering them.
    const std::size_t filteredSize = (stride + 1) * std::size_t(h);
    // Only the opaque case needs a packed copy; RGBA rows are filtered directly from image.rgba.
    std::unique_ptr<std::uint8_t[]> raw(opaque ? new std::uint8_t[stride * std::size_t(h)] : nullptr);
    std::unique_ptr<std::uint8_t[]> filtered(new std::uint8_t[filteredSize]);
    std::vector<std::uint8_t> zeros(stride, 0);
    auto packRgb = [&](int y0, int y1) {
        if (opaque)
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* s = image.pixel(0, y);
                std::uint8_t* d = raw.get() + std::size_t(y) * stride;
                for (int x = 0; x < w; ++x, s += 4, d += 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
            }
    };
    auto filterJob = [&](int y0, int y1) {
        if (opaque) filterRows<3>(raw.get(), zeros.data(), stride, y0, y1, filtered.get());
        else filterRows<4>(image.rgba.data(), zeros.data(), stride, y0, y1, filtered.get());
    };
    {
        // Packing RGB first, for all rows, since filtering a row reads the one above.
        std::vector<std::jthread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(packRgb, h * t / threads, h * (t + 1) / threads);
        // This thread takes the first range. The jthreads join when `pool` leaves the scope, so
        // every row is packed before the filtering block starts.
        packRgb(0, h / threads);
    }
    {
        std::vector<std::jthread> pool;
        for (int t = 1; t < threads; ++t) pool.emplace_back(filterJob, h * t / threads, h * (t + 1) / threads);
        filterJob(0, h / threads);
    }

    Compressor compressor(libdeflate_alloc_compressor(std::clamp(options.level, 1, 12)));
    if (!compressor) return fail("encodePng: out of memory");
    // With room for the worst case, the output cannot run short for lack of space.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    std::unique_ptr<std::uint8_t[]> zdata(new std::uint8_t[bound]);
    std::size_t zsize = libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, zdata.get(), bound);
    if (zsize == 0) return fail("encodePng: compression failed");

    std::vector<std::uint8_t> out;
    // The 64 spare bytes hold everything but the compressed data: signature 8, IHDR 25, and 12
    // each of framing for IDAT and IEND, 57 in all.
    out.reserve(zsize + 64);
    const std::uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    out.insert(out.end(), signature, signature + 8);
    std::uint8_t ihdr[13];
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = std::uint8_t(std::uint32_t(w) >> (24 - 8 * i));
        ihdr[4 + i] = std::uint8_t(std::uint32_t(h) >> (24 - 8 * i));
    }
    ihdr[8] = 8;                     // bits per channel
    ihdr[9] = opaque ? 2 : 6;        // RGB or RGBA
    // Compression method, filter method and interlacing, all 0: deflate, the five standard
    // filters, not interlaced.
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    putChunk(out, "IHDR", ihdr, sizeof ihdr);
    putChunk(out, "IDAT", zdata.get(), zsize);
    putChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace pw
