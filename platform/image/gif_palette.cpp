/*
 * Reduces frames to a palette of up to 256 colours and maps pixels onto one. medianCutPalette
 * counts pixels in a 15-bit colour histogram, splits the used bins into boxes and averages each
 * box into a palette entry. PaletteMapper finds the nearest entry by a weighted distance,
 * remembers the answers in a cache, and dithers frames with a fixed 4x4 pattern. Ties are broken
 * by fixed rules, so equal input gives equal output.
 */
#include "platform/image/gif_palette.h"

#include <algorithm>
#include <limits>

namespace pw {
namespace {

struct Bin {
    // Set when a used bin is copied out of the histogram; there the position alone gives the
    // colour.
    std::uint8_t key[3];   // 5-bit channel values
    std::uint64_t count = 0;
    std::uint64_t sum[3] = {0, 0, 0};
};

struct Box {
    std::size_t begin, end;   // range in the bin list
    std::uint64_t count;
    int axis;                 // channel with the widest range
    int range;                // that range, in 5-bit steps
};

Box makeBox(const std::vector<Bin>& bins, std::size_t begin, std::size_t end) {
    Box box{begin, end, 0, 0, 0};
    int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        box.count += bins[i].count;
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min<int>(lo[c], bins[i].key[c]);
            hi[c] = std::max<int>(hi[c], bins[i].key[c]);
        }
    }
    for (int c = 0; c < 3; ++c)
        if (hi[c] - lo[c] > box.range) {
            box.range = hi[c] - lo[c];
            box.axis = c;
        }
    return box;
}

// Splits the box at the pixel-count median along its widest channel; both halves stay non-empty.
std::pair<Box, Box> split(std::vector<Bin>& bins, const Box& box) {
    int axis = box.axis;
    std::sort(bins.begin() + std::ptrdiff_t(box.begin), bins.begin() + std::ptrdiff_t(box.end),
              [axis](const Bin& a, const Bin& b) {
                  // Full key as tie-break: a total order keeps the result deterministic.
                  for (int k = 0; k < 3; ++k) {
                      int c = (axis + k) % 3;
                      if (a.key[c] != b.key[c]) return a.key[c] < b.key[c];
                  }
                  return false;
              });
    // The loop leaves out the last bin, which keeps the right half non-empty. Counts 1, 1, 1, 5
    // have half 4, seen reaches 3, and the cut falls before the 5. The box needs at least two
    // bins, as the caller checks.
    std::uint64_t half = box.count / 2, seen = 0;
    std::size_t cut = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        seen += bins[i].count;
        cut = i + 1;
        if (seen >= half) break;
    }
    return {makeBox(bins, box.begin, cut), makeBox(bins, cut, box.end)};
}

Rgb meanColour(const std::vector<Bin>& bins, const Box& box) {
    std::uint64_t sum[3] = {0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += bins[i].sum[c];
    Rgb rgb{};
    // Half the count is added to round to nearest: sum 10 over 4 pixels gives 12 / 4 = 3.
    for (int c = 0; c < 3; ++c) rgb[c] = std::uint8_t((sum[c] + box.count / 2) / box.count);
    return rgb;
}

constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

std::vector<Rgb> medianCutPalette(const std::vector<Image>& frames, int maxColors) {
    maxColors = std::clamp(maxColors, 1, 256);
    std::vector<Bin> histogram(32 * 32 * 32);
    for (const Image& frame : frames)
        for (std::size_t i = 0; i + 3 < frame.rgba.size(); i += 4) {
            const std::uint8_t* p = &frame.rgba[i];
            // Top five bits per channel: (255, 128, 0) lands in bin 31 * 1024 + 16 * 32 = 32256.
            Bin& bin = histogram[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)];
            ++bin.count;
            for (int c = 0; c < 3; ++c) bin.sum[c] += p[c];
        }
    std::vector<Bin> bins;
    for (std::size_t k = 0; k < histogram.size(); ++k)
        if (histogram[k].count) {
            Bin b = histogram[k];
            b.key[0] = std::uint8_t(k >> 10);
            b.key[1] = std::uint8_t((k >> 5) & 31);
            b.key[2] = std::uint8_t(k & 31);
            bins.push_back(b);
        }
    // No pixels at all still yields one entry, so callers get a non-empty palette.
    if (bins.empty()) return {Rgb{0, 0, 0}};

    std::vector<Box> boxes{makeBox(bins, 0, bins.size())};
    while (int(boxes.size()) < maxColors) {
        // Split where it helps most: many pixels spread over a wide range.
        std::size_t best = boxes.size();
        std::uint64_t bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            // 1000 pixels over range 3 score 4000 and beat 200 pixels over range 15 with 3200; on
            // a tie the earlier box wins.
            std::uint64_t score = boxes[i].count * std::uint64_t(boxes[i].range + 1);
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best == boxes.size()) break;   // every box is a single histogram bin
        auto [a, b] = split(bins, boxes[best]);
        boxes[best] = a;
        boxes.push_back(b);
    }
    std::vector<Rgb> palette;
    for (const Box& box : boxes) palette.push_back(meanColour(bins, box));
    return palette;
}

PaletteMapper::PaletteMapper(std::vector<Rgb> palette)
    : m_palette(std::move(palette)), m_cache(64 * 64 * 64, -1) {}

std::uint8_t PaletteMapper::nearest(int r, int g, int b) {
    // A cell spans four values per channel: 128 to 131 share a slot and are looked up as 130, so
    // the answer doesn't depend on which came first. Channels must be 0..255 to stay inside the
    // cache.
    int key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
    std::int16_t& slot = m_cache[std::size_t(key)];
    // -1 marks a cell not looked up yet, hence signed 16-bit slots for indices up to 255.
    if (slot >= 0) return std::uint8_t(slot);
    // Look up the cell's centre; weights roughly follow the eye's sensitivity (green most).
    int qr = (r & ~3) | 2, qg = (g & ~3) | 2, qb = (b & ~3) | 2;
    int best = 0;
    long bestDist = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        long dr = qr - m_palette[i][0], dg = qg - m_palette[i][1], db = qb - m_palette[i][2];
        long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = int(i);
        }
    }
    slot = std::int16_t(best);
    return std::uint8_t(best);
}

std::vector<std::uint8_t> PaletteMapper::mapFrame(const Image& frame) {
    std::vector<std::uint8_t> out(std::size_t(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* p = frame.pixel(0, y);
        std::uint8_t* o = out.data() + std::size_t(y) * frame.width;
        for (int x = 0; x < frame.width; ++x, p += 4) {
            // Division truncates towards zero, so pattern values 7, 8 and 9 add nothing. Tying the
            // offset to the position gives an unchanged pixel the same index in each frame mapped
            // with this palette.
            int d = (kBayer4[y & 3][x & 3] - 8) / 2;   // -4..3
            o[x] = nearest(std::clamp(p[0] + d, 0, 255), std::clamp(p[1] + d, 0, 255),
                           std::clamp(p[2] + d, 0, 255));
        }
    }
    return out;
}

} // namespace pw
