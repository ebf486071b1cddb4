// SPDX-License-Identifier: MIT
// The whole-screen picture (1080 x 1920) as the picture capture writes it, beside libpng with its
// default filters at zlib level 6 (RGBA as captured, and RGB for a like-for-like comparison of an
// opaque screen).
#include <benchmark/benchmark.h>
#include <png.h>

#include "bench/gif_scene.h"
#include "platform/image/png_codec.h"
#include "platform/image/png_writer.h"

namespace {

// The screen, or why there is none.
const pw::Result<pw::Image>& screen() {
    // The game is started and captured once, on the first call. A failure is kept too, so later
    // benchmarks skip with the same cause instead of starting the game again. Callers test
    // screen() before their timed loop, which keeps this work out of the measurement.
    static const pw::Result<pw::Image> image = []() -> pw::Result<pw::Image> {
        auto frames = pwbench::recordSceneFrames(1080, 1920, 1);
        if (!frames) return pw::fail(frames.error());
        return frames->front();
    }();
    return image;
}

// Collects the encoded file in memory, so no disk time enters the comparison.
struct Sink {
    std::vector<std::uint8_t> bytes;
};
// libpng hands over the output in pieces, and the pointer given to png_set_write_fn comes back
// through png_get_io_ptr. The bytes are copied because the buffer belongs to libpng.
void writeSink(png_structp p, png_bytep data, png_size_t n) {
    auto* s = static_cast<Sink*>(png_get_io_ptr(p));
    s->bytes.insert(s->bytes.end(), data, data + n);
}
// Nothing to flush in memory, but the function is needed: given null, libpng falls back to its own
// flush, which treats the pointer as a FILE.
void flushSink(png_structp) {}

// libpng's classic writer: default (adaptive) filters, zlib level 6.
std::size_t libpngDefault(const pw::Image& im, bool rgb) {
    Sink sink;
    png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    // Set before png_write_info, which already writes output.
    png_set_write_fn(p, &sink, writeSink, flushSink);
    png_set_compression_level(p, 6);
    png_set_IHDR(p, info, png_uint_32(im.width), png_uint_32(im.height), 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(p, info);
    std::vector<std::uint8_t> row(std::size_t(im.width) * 3);
    for (int y = 0; y < im.height; ++y) {
        const std::uint8_t* s = im.pixel(0, y);
        if (!rgb) {
            png_write_row(p, const_cast<png_bytep>(s));
            continue;
        }
        // Drops the alpha byte of each pixel: for x = 2, bytes 8 to 10 of the source go to 6 to 8
        // of the row.
        for (int x = 0; x < im.width; ++x) std::copy_n(s + x * 4, 3, row.data() + x * 3);
        png_write_row(p, row.data());
    }
    // Writes the closing chunk, so the size is taken after it.
    png_write_end(p, info);
    png_destroy_write_struct(&p, &info);
    return sink.bytes.size();
}

void BM_PngScreenLibpngDefault(benchmark::State& state) {
    if (!screen()) return state.SkipWithError(screen().error().c_str());
    const bool rgb = state.range(0) == 3;
    std::size_t size = 0;
    for (auto _ : state) size = libpngDefault(*screen(), rgb);
    state.counters["bytes"] = double(size);
}
// 4 keeps the captured RGBA, 3 selects the RGB conversion, whose row copying is part of the
// measured time.
BENCHMARK(BM_PngScreenLibpngDefault)->Arg(4)->Arg(3)->ArgName("channels")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngScreenQuick(benchmark::State& state) {
    if (!screen()) return state.SkipWithError(screen().error().c_str());
    pw::PngWriteOptions o;
    o.threads = int(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = pw::writePngQuick(*screen(), o);
        if (!bytes) return state.SkipWithError(bytes.error().c_str());
        size = bytes->size();
    }
    state.counters["bytes"] = double(size);
}
// Wall time is used because the default CPU time covers the main thread and would leave out work
// done on others.
BENCHMARK(BM_PngScreenQuick)->Arg(1)->Arg(2)->Arg(4)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
