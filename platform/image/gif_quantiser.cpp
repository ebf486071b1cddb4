// SPDX-License-Identifier: MIT
#include "platform/image/gif_quantiser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>

#include "platform/image/oklab.h"

namespace pw {
namespace {

// Packs red, green and blue into the low 24 bits and drops alpha, so (1, 2, 3) becomes 0x010203.
// Sorting by this key therefore sorts by red, then green, then blue.
std::uint32_t rgbKey(const std::uint8_t* p) { return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]; }
bool samePixel(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Squared distance over the three channels, at most 3 * 255 * 255 = 195075. The error thresholds
// in GifQuality are on this scale: 3 means about one level off in each channel.
int rgbDistance2(const std::uint8_t* p, const Rgb& c) {
    int dr = p[0] - c[0], dg = p[1] - c[1], db = p[2] - c[2];
    return dr * dr + dg * dg + db * db;
}

// Exact colours of a frame with their pixel counts: open addressing on the 24-bit value.
class ColourCounts {
public:
    // Keys have 24 bits, so this value can never be a real colour.
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    ColourCounts() { reset(1u << 12); }

    std::uint32_t add(std::uint32_t key, std::uint32_t n) {
        std::uint32_t s = find(key);
        if (m_keys[s] == kEmpty) {
            if ((m_used + 1) * 2 > m_keys.size()) {
                grow();
                s = find(key);
            }
            m_keys[s] = key;
            ++m_used;
        }
        m_counts[s] += n;
        return s;
    }
    std::uint32_t find(std::uint32_t key) const {
        std::uint32_t s = (key * 2654435761u) & m_mask;
        while (m_keys[s] != kEmpty && m_keys[s] != key) s = (s + 1) & m_mask;
        return s;
    }
    std::size_t slots() const { return m_keys.size(); }
    std::size_t used() const { return m_used; }
    std::uint32_t key(std::size_t s) const { return m_keys[s]; }
    std::uint32_t count(std::size_t s) const { return m_counts[s]; }

private:
    void reset(std::size_t n) {
        m_keys.assign(n, kEmpty);
        m_counts.assign(n, 0);
        // The mask works as a modulo only while the size is a power of two, which the start size
        // and the doubling in grow preserve.
        m_mask = std::uint32_t(n - 1);
        m_used = 0;
    }
    void grow() {
        std::vector<std::uint32_t> keys = std::move(m_keys), counts = std::move(m_counts);
        reset(keys.size() * 2);
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty) {
                // The old keys are distinct, so find lands on an empty slot each time and the
                // count can be copied instead of added.
                std::uint32_t s = find(keys[i]);
                m_keys[s] = keys[i];
                m_counts[s] = counts[i];
                ++m_used;
            }
    }
    std::vector<std::uint32_t> m_keys, m_counts;
    std::uint32_t m_mask = 0;
    std::size_t m_used = 0;
};

struct Colour {
    Lab lab;
    std::uint32_t key;
    std::uint32_t count;
    // Kept because the vector of colours is sorted several times, while the final index has to be
    // written back under the colour's place in the table.
    std::uint32_t slot;   // in ColourCounts
};

float channel(const Lab& c, int axis) { return axis == 0 ? c.L : axis == 1 ? c.a : c.b; }

// A box is the range [begin, end) of the shared colour vector, not a copy. Splitting it reorders
// colours inside that range only, so the other boxes stay valid.
struct Box {
    std::size_t begin, end;
    double sse;   // weighted squared error around the mean
    int axis;     // axis of the largest spread
};

// Gathers weight, sum and sum of squares per axis in one pass and derives the error from them. The
// range must not be empty, since the weight is a divisor.
Box makeBox(const std::vector<Colour>& cs, std::size_t begin, std::size_t end) {
    double w = 0, s[3] = {0, 0, 0}, q[3] = {0, 0, 0};
    for (std::size_t i = begin; i < end; ++i) {
        double n = cs[i].count;
        w += n;
        for (int a = 0; a < 3; ++a) {
            double v = channel(cs[i].lab, a);
            s[a] += n * v;
            q[a] += n * v * v;
        }
    }
    Box box{begin, end, 0, 0};
    double widest = -1;
    for (int a = 0; a < 3; ++a) {
        // Equals the weighted squared distance to the mean without a second pass: value 0 with
        // count 3 and value 1 with count 1 give q = 1, s = 1, w = 4, so 1 - 1/4 = 0.75.
        double var = q[a] - s[a] * s[a] / w;
        box.sse += var;
        if (var > widest) {
            widest = var;
            box.axis = a;
        }
    }
    // Rounding can leave a tiny positive error for a single colour. Without this reset medianCut
    // could pick a box that cannot be split and produce an empty half.
    if (end - begin < 2) box.sse = 0;
    return box;
}

// The colours of [begin, end) rearranged so that those up to the weighted median along `axis` come
// first (in the total order of value, then key: deterministic); returns the index just past it.
// Quickselect with nth_element: linear on average, where sorting every box at every split was the
// largest cost of a frame with a quarter of a million colours.
std::size_t splitAtWeightedMedian(std::vector<Colour>& cs, std::size_t begin, std::size_t end, int axis) {
    auto less = [axis](const Colour& a, const Colour& b) {
        float x = channel(a.lab, axis), y = channel(b.lab, axis);
        return x != y ? x < y : a.key < b.key;
    };
    auto at = [&](std::size_t i) { return cs.begin() + std::ptrdiff_t(i); };
    std::uint64_t total = 0;
    for (std::size_t i = begin; i < end; ++i) total += cs[i].count;
    // The median is the first colour (in order) by which the weight seen reaches half the total;
    // at least one colour stays on each side.
    const std::uint64_t half = (total + 1) / 2;
    std::size_t lo = begin, hi = end - 1;   // the median's index lies in [lo, hi)
    std::size_t top = end;                   // [lo, top) holds the colours of those places, unordered
    std::uint64_t before = 0;                // weight of the colours before lo
    while (hi - lo > 1) {
        std::size_t mid = lo + (hi - lo) / 2;
        std::nth_element(at(lo), at(mid), at(top), less);
        std::uint64_t left = 0;
        for (std::size_t i = lo; i < mid; ++i) left += cs[i].count;
        if (before + left >= half) {
            hi = top = mid;   // reached before mid: the median is in [lo, mid)
        } else {
            before += left;
            lo = mid;
        }
    }
    // [lo, hi) holds one place; put the colour of that place there.
    std::nth_element(at(lo), at(lo), at(top), less);
    return lo + 1;
}

// Median cut in Oklab: always split the box holding the most error, at its weighted median.
std::vector<Box> medianCut(std::vector<Colour>& cs, int maxColors) {
    std::vector<Box> boxes{makeBox(cs, 0, cs.size())};
    while (int(boxes.size()) < maxColors) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.sse < b.sse; });
        if (worst->sse <= 0) break;
        Box box = *worst;
        std::size_t cut = splitAtWeightedMedian(cs, box.begin, box.end, box.axis);
        *worst = makeBox(cs, box.begin, cut);
        boxes.push_back(makeBox(cs, cut, box.end));
    }
    return boxes;
}

// Nearest palette colour in Oklab: the palette sorted by lightness, searched outwards from the
// query's lightness until the lightness gap alone is larger than the best distance found.
class LabSearch {
public:
    // Copies the colours in sorted order, so the centres may change afterwards without affecting
    // this search; a new one has to be built to see the new centres. Equal lightness falls back to
    // the palette index to keep the order defined.
    explicit LabSearch(const std::vector<Lab>& palette) : m_order(palette.size()) {
        std::iota(m_order.begin(), m_order.end(), 0);
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            return palette[std::size_t(a)].L != palette[std::size_t(b)].L ? palette[std::size_t(a)].L < palette[std::size_t(b)].L
                                                                         : a < b;
        });
        for (int i : m_order) m_sorted.push_back(palette[std::size_t(i)]);
    }
    // Needs at least one colour. hi is the next candidate at or above the query's lightness, lo -
    // 1 the next one below it; each side is closed on its own once its gap rules out an
    // improvement.
    int nearest(const Lab& q) const {
        std::size_t n = m_sorted.size();
        std::size_t hi = std::size_t(std::lower_bound(m_sorted.begin(), m_sorted.end(), q.L,
                                                      [](const Lab& c, float L) { return c.L < L; }) -
                                     m_sorted.begin());
        std::size_t lo = hi;
        float best = std::numeric_limits<float>::max();
        std::size_t bestAt = 0;
        bool up = hi < n, down = lo > 0;
        while (up || down) {
            if (up) {
                float dl = m_sorted[hi].L - q.L;
                if (dl * dl >= best) up = false;
                else {
                    float d = labDistance2(m_sorted[hi], q);
                    // At equal distance the lower palette index wins, so the visiting order does
                    // not decide between two candidates that are both measured.
                    if (d < best || (d == best && m_order[hi] < m_order[bestAt])) { best = d; bestAt = hi; }
                    up = ++hi < n;
                }
            }
            if (down) {
                float dl = q.L - m_sorted[lo - 1].L;
                if (dl * dl >= best) down = false;
                else {
                    float d = labDistance2(m_sorted[lo - 1], q);
                    if (d < best || (d == best && m_order[lo - 1] < m_order[bestAt])) { best = d; bestAt = lo - 1; }
                    down = --lo > 0;
                }
            }
        }
        return m_order[bestAt];
    }

private:
    std::vector<int> m_order;   // sorted position -> palette index
    std::vector<Lab> m_sorted;
};

// Nearest palette colour in RGB, for any colour (dithered ones are not in the frame): the colour
// cube is cut into 16 x 16 x 16 cells, and a cell's candidates, the entries that can be nearest to
// some colour inside it, are found the first time a colour of it is asked for. Exact (the lowest
// index wins a tie), and a query looks at a handful of entries rather than a sorted run of them.
class RgbSearch {
public:
    RgbSearch(const std::vector<Rgb>& palette, int count)
        : m_palette(palette.begin(), palette.begin() + std::clamp(count, 0, int(palette.size()))), m_first(kCells, -1) {}

    int nearest(int r, int g, int b) {
        const int cell = (r >> kShift) << (2 * kBits) | (g >> kShift) << kBits | (b >> kShift);
        if (m_first[std::size_t(cell)] < 0) fill(cell);
        const std::size_t from = std::size_t(m_first[std::size_t(cell)]), to = from + m_count[std::size_t(cell)];
        int best = std::numeric_limits<int>::max(), bestAt = 0;
        for (std::size_t k = from; k < to; ++k) {
            const int i = m_candidates[k];
            const Rgb& c = m_palette[std::size_t(i)];
            int dr = r - c[0], dg = g - c[1], db = b - c[2];
            int d = dr * dr + dg * dg + db * db;
            if (d < best) best = d, bestAt = i;   // candidates are in index order: ties keep the lowest
        }
        return bestAt;
    }

private:
    static constexpr int kBits = 4, kShift = 8 - kBits, kSide = 1 << kShift, kCells = 1 << (3 * kBits);

    // Squared distance from an entry to the nearest and to the farthest colour of a cell, per axis.
    static void axisRange(int c, int lo, int& near, int& far) {
        const int hi = lo + kSide - 1;
        const int dn = c < lo ? lo - c : c > hi ? c - hi : 0;
        const int df = std::max(std::abs(c - lo), std::abs(c - hi));
        near = dn * dn;
        far = df * df;
    }

    void fill(int cell) {
        constexpr int mask = (1 << kBits) - 1;
        const int lo[3] = {(cell >> (2 * kBits)) << kShift, ((cell >> kBits) & mask) << kShift, (cell & mask) << kShift};
        m_near.resize(m_palette.size());
        // An entry can be nearest somewhere in the cell only if its nearest point is no farther
        // than the farthest point of the entry that is closest at its farthest.
        int bound = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < m_palette.size(); ++i) {
            int nearSum = 0, farSum = 0;
            for (int axis = 0; axis < 3; ++axis) {
                int n, f;
                axisRange(m_palette[i][std::size_t(axis)], lo[axis], n, f);
                nearSum += n;
                farSum += f;
            }
            m_near[i] = nearSum;
            bound = std::min(bound, farSum);
        }
        m_first[std::size_t(cell)] = int(m_candidates.size());
        for (std::size_t i = 0; i < m_palette.size(); ++i)
            if (m_near[i] <= bound) m_candidates.push_back(std::uint8_t(i));
        m_count[std::size_t(cell)] = std::uint16_t(m_candidates.size() - std::size_t(m_first[std::size_t(cell)]));
    }

    std::vector<Rgb> m_palette;
    std::vector<int> m_first;                        // per cell: where its candidates start, -1 not yet found
    std::vector<std::uint16_t> m_count = std::vector<std::uint16_t>(kCells);   // per cell: how many
    std::vector<std::uint8_t> m_candidates;
    std::vector<int> m_near;                         // scratch of fill()
};

struct PixelRegion {
    int x0, y0, x1, y1;   // half-open
    // Only x is tested: regions that are grown start as {width, height, 0, 0}, which counts as
    // empty, and the first pixel or row merged in sets all four sides.
    bool empty() const { return x1 <= x0; }
};

// The bounding rectangle of the pixels whose RGB differs from the previous frame, or the whole
// frame when there is none. Both images must have the same size; reduceGifFrame sees to that
// before calling.
PixelRegion changedRegion(const Image& frame, const Image* previous) {
    if (!previous) return {0, 0, frame.width, frame.height};
    PixelRegion r{frame.width, frame.height, 0, 0};
    const std::size_t rowBytes = std::size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* a = previous->pixel(0, y);
        const std::uint8_t* b = frame.pixel(0, y);
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        int first = 0, last = frame.width - 1;
        while (samePixel(a + first * 4, b + first * 4)) ++first;
        while (samePixel(a + last * 4, b + last * 4)) --last;
        if (first > last) continue;   // only alpha differed
        // Rows are visited downwards, so the last changed row seen gives the bottom edge without a
        // max.
        r = {std::min(r.x0, first), std::min(r.y0, y), std::max(r.x1, last + 1), y + 1};
    }
    return r;
}

// Above this many colours a frame's palette is chosen from buckets of them (ColourBuckets).
constexpr std::size_t kBucketAbove = 8192;

// A frame's colours in buckets of 5 bits a channel, with the sums that give each bucket's mean
// and spread. Counting into them is a plain array visit, where exact counting of a photograph's
// quarter of a million colours was a hash table growing and missing the cache.
class ColourBuckets {
public:
    ColourBuckets() : m_sums(1u << 15) {}

    void add(std::uint32_t key, std::uint32_t n) {
        std::uint64_t r = key >> 16, g = (key >> 8) & 0xFF, b = key & 0xFF;
        Sum& s = m_sums[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
        s.r += r * n, s.g += g * n, s.b += b * n;
        s.squares += (r * r + g * g + b * b) * n;
        s.n += n;
    }

    /// Each bucket at the weighted mean of its colours (its key is that mean), in bucket order.
    std::vector<Colour> colours() const {
        std::vector<Colour> out;
        for (const Sum& s : m_sums) {
            if (s.n == 0) continue;
            std::uint8_t r = mean(s.r, s.n), g = mean(s.g, s.n), b = mean(s.b, s.n);
            out.push_back({rgbToOklab(r, g, b), std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b,
                           std::uint32_t(std::min<std::uint64_t>(s.n, 0xFFFFFFFFu)), 0});
        }
        return out;
    }

    /// Mean squared RGB error of showing every colour by `nearest(mean of its bucket)`: the spread
    /// within each bucket plus the bucket mean's own distance (exact when a bucket takes one entry).
    template <typename Nearest>
    double meanError(const std::vector<Rgb>& palette, Nearest&& nearest) const {
        double err = 0, total = 0;
        for (const Sum& s : m_sums) {
            if (s.n == 0) continue;
            const double n = double(s.n);
            const double mr = double(s.r) / n, mg = double(s.g) / n, mb = double(s.b) / n;
            const double spread = double(s.squares) / n - (mr * mr + mg * mg + mb * mb);
            const Rgb& c = palette[std::size_t(nearest(mean(s.r, s.n), mean(s.g, s.n), mean(s.b, s.n)))];
            const double dr = mr - c[0], dg = mg - c[1], db = mb - c[2];
            err += n * (std::max(spread, 0.0) + dr * dr + dg * dg + db * db);
            total += n;
        }
        return total > 0 ? err / total : 0;
    }

private:
    struct Sum {
        std::uint64_t r = 0, g = 0, b = 0, squares = 0, n = 0;
    };
    static std::uint8_t mean(std::uint64_t v, std::uint64_t n) { return std::uint8_t((v + n / 2) / n); }
    std::vector<Sum> m_sums;
};

// Median cut then k-means passes in Oklab over `work` (weighted colours); appends one entry per
// cluster to the palette, the RGB mean of its members: the clusters are perceptual, and the final
// error is then the least a screen can show.
void clusterPalette(std::vector<Colour>& work, const GifQuality& q, int maxColors, std::vector<Rgb>& palette) {
    std::vector<Box> boxes = medianCut(work, maxColors);
    std::vector<Lab> centres(boxes.size());
    std::vector<int> member(work.size());
    for (std::size_t b = 0; b < boxes.size(); ++b)
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) member[i] = int(b);
    auto updateCentres = [&] {
        std::vector<double> w(centres.size()), L(centres.size()), A(centres.size()), B(centres.size());
        for (std::size_t i = 0; i < work.size(); ++i) {
            double n = work[i].count;
            std::size_t m = std::size_t(member[i]);
            w[m] += n;
            L[m] += n * work[i].lab.L;
            A[m] += n * work[i].lab.a;
            B[m] += n * work[i].lab.b;
        }
        for (std::size_t m = 0; m < centres.size(); ++m)
            if (w[m] > 0) centres[m] = {float(L[m] / w[m]), float(A[m] / w[m]), float(B[m] / w[m])};
    };
    updateCentres();
    for (int pass = 0; pass < q.refinePasses; ++pass) {
        LabSearch search(centres);
        bool moved = false;
        for (std::size_t i = 0; i < work.size(); ++i) {
            int m = search.nearest(work[i].lab);
            moved |= m != member[i];
            member[i] = m;
        }
        if (!moved) break;
        updateCentres();
    }
    std::vector<std::uint64_t> w(centres.size()), r(centres.size()), g(centres.size()), b(centres.size());
    for (std::size_t i = 0; i < work.size(); ++i) {
        std::size_t m = std::size_t(member[i]);
        std::uint64_t n = work[i].count;
        w[m] += n;
        r[m] += n * (work[i].key >> 16);
        g[m] += n * ((work[i].key >> 8) & 0xFF);
        b[m] += n * (work[i].key & 0xFF);
    }
    for (std::size_t m = 0; m < centres.size(); ++m) {
        if (w[m] == 0) continue;
        palette.push_back({std::uint8_t((r[m] + w[m] / 2) / w[m]), std::uint8_t((g[m] + w[m] / 2) / w[m]),
                           std::uint8_t((b[m] + w[m] / 2) / w[m])});
    }
}

// A palette of a set of exact colours: the colours themselves when they are few, else clustered.
// Fills slotIndex (ColourCounts slot -> palette index) and returns the mean squared error.
double choosePalette(ColourCounts& counts, const GifQuality& q, int maxColors, std::vector<Rgb>& palette,
                     std::vector<std::uint8_t>& slotIndex) {
    std::vector<Colour> cs;
    for (std::size_t s = 0; s < counts.slots(); ++s)
        if (counts.key(s) != ColourCounts::kEmpty) {
            std::uint32_t k = counts.key(s);
            cs.push_back({rgbToOklab(std::uint8_t(k >> 16), std::uint8_t(k >> 8), std::uint8_t(k)), k, counts.count(s),
                          std::uint32_t(s)});
        }
    // Hash order depends only on the colours, but sort anyway so the result reads as defined.
    std::sort(cs.begin(), cs.end(), [](const Colour& a, const Colour& b) { return a.key < b.key; });
    slotIndex.assign(counts.slots(), 0);
    if (int(cs.size()) <= maxColors) {
        for (const Colour& c : cs) {
            slotIndex[c.slot] = std::uint8_t(palette.size());
            palette.push_back({std::uint8_t(c.key >> 16), std::uint8_t(c.key >> 8), std::uint8_t(c.key)});
        }
        return 0;
    }
    std::vector<Colour> work = cs;
    clusterPalette(work, q, maxColors, palette);
    RgbSearch search(palette, int(palette.size()));
    double err = 0, total = 0;
    for (const Colour& c : cs) {
        int m = search.nearest(int(c.key >> 16), int((c.key >> 8) & 0xFF), int(c.key & 0xFF));
        slotIndex[c.slot] = std::uint8_t(m);
        std::uint8_t px[3] = {std::uint8_t(c.key >> 16), std::uint8_t(c.key >> 8), std::uint8_t(c.key)};
        err += double(c.count) * rgbDistance2(px, palette[std::size_t(m)]);
        total += c.count;
    }
    return total > 0 ? err / total : 0;
}

constexpr int kUnchanged = 255;   // stage one's mark for a pixel that did not change

constexpr int kBayer8[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                               {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                               {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                               {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};

} // namespace

GifQuality gifQualityForSetting(int setting) {
    setting = std::clamp(setting, 1, 100);
    GifQuality q;
    q.refinePasses = setting <= 20 ? 4 : setting <= 50 ? 2 : setting <= 80 ? 1 : 0;
    if (setting <= 20) {
        // Full effort, and still a trade: from 1 (every unchanged pixel and every mend exact) to
        // 20 (about one level per channel either way).
        q.runTolerance = (3 * setting + 10) / 20;
        q.refineAboveError = (3 * setting + 10) / 20;
    } else {
        // Coarser: fewer passes, looser runs and mends, and fewer colours (255 down to 96 at 100).
        q.runTolerance = 3 * setting / 10;
        q.refineAboveError = 3 * setting / 5;
        q.maxColors = 255 - (setting - 20) * 2;
    }
    return q;
}

GifFrameIndices reduceGifFrame(const Image& frame, const Image* previous, const GifQuality& quality) {
    GifFrameIndices out;
    if (frame.empty()) return out;
    if (previous && (previous->width != frame.width || previous->height != frame.height)) previous = nullptr;
    PixelRegion region = changedRegion(frame, previous);
    if (region.empty()) return out;   // nothing moved
    out.left = region.x0;
    out.top = region.y0;
    out.width = region.x1 - region.x0;
    out.height = region.y1 - region.y0;
    const int w = out.width, h = out.height;
    auto changed = [&](const std::uint8_t* p, int x, int y) {
        return !previous || !samePixel(p, previous->pixel(x, y));
    };

    // Count the changed pixels' colours; a run of one colour costs one visit. Exactly while they
    // are few enough to keep each one (then each keeps its own entry or its nearest), in buckets
    // as well, which take over when there are more.
    ColourCounts counts;
    ColourBuckets buckets;
    bool manyColours = false;
    bool anyUnchanged = false;
    std::size_t changedPixels = 0;
    auto count = [&](std::uint32_t key, std::uint32_t n) {
        buckets.add(key, n);
        if (manyColours) return;
        counts.add(key, n);
        manyColours = counts.used() > kBucketAbove;
    };
    for (int y = region.y0; y < region.y1; ++y) {
        std::uint32_t runKey = 0, run = 0;
        for (int x = region.x0; x < region.x1; ++x) {
            const std::uint8_t* p = frame.pixel(x, y);
            if (!changed(p, x, y)) { anyUnchanged = true; continue; }
            ++changedPixels;
            std::uint32_t k = rgbKey(p);
            if (run && k == runKey) { ++run; continue; }
            if (run) count(runKey, run);
            runKey = k;
            run = 1;
        }
        if (run) count(runKey, run);
    }
    std::vector<std::uint8_t> slotIndex;
    // After the first frame some colours stay free for mending what earlier frames left, as many
    // as the still part of the picture has a claim to: a frame that changes nearly everywhere
    // (grain, a pan) needs its whole palette for what changed.
    const double still = 1.0 - double(changedPixels) / (double(frame.width) * frame.height);
    // (The reserve is a share of the palette: a smaller palette keeps a smaller one.)
    const int reserve = previous ? int(std::lround(quality.refineReserve * still * quality.maxColors / 255.0)) : 0;
    const int colours = std::clamp(quality.maxColors - reserve, 2, 255);
    double meanError = 0;
    std::optional<RgbSearch> bucketSearch;
    if (manyColours) {
        std::vector<Colour> work = buckets.colours();
        clusterPalette(work, quality, colours, out.palette);
        bucketSearch.emplace(out.palette, int(out.palette.size()));
        meanError = buckets.meanError(out.palette, [&](int r, int g, int b) { return bucketSearch->nearest(r, g, b); });
    } else {
        meanError = choosePalette(counts, quality, colours, out.palette, slotIndex);
    }
    const int opaque = int(out.palette.size());
    if (anyUnchanged) out.transparent = kUnchanged;

    GifDither dither = quality.dither;
    if (dither == GifDither::Automatic)
        dither = meanError > quality.diffuseAboveError ? GifDither::Diffusion : GifDither::None;
    if (meanError == 0) dither = GifDither::None;   // every colour is exact

    out.indices.assign(std::size_t(w) * h, kUnchanged);
    // The buckets' search has found cells already; it is the same palette.
    RgbSearch search = bucketSearch ? std::move(*bucketSearch) : RgbSearch(out.palette, opaque);
    // Diffusion errors of this row and the next, with a guard cell at each end; in 1/16 steps.
    std::vector<int> errCur, errNext;
    if (dither == GifDither::Diffusion) {
        errCur.assign(std::size_t(w + 2) * 3, 0);
        errNext.assign(std::size_t(w + 2) * 3, 0);
    }
    for (int y = 0; y < h; ++y) {
        const int fy = region.y0 + y;
        std::uint8_t* row = out.indices.data() + std::size_t(y) * w;
        const bool reverse = dither == GifDither::Diffusion && (y & 1);
        // Cartoon rows are long runs of one colour: the last colour's entry is kept at hand.
        std::uint32_t lastKey = 0xFFFFFFFFu;
        int lastIndex = 0;
        for (int i = 0; i < w; ++i) {
            const int x = reverse ? w - 1 - i : i;
            const int fx = region.x0 + x;
            const std::uint8_t* p = frame.pixel(fx, fy);
            if (!changed(p, fx, fy)) continue;
            int index;
            if (dither == GifDither::None) {
                const std::uint32_t key = rgbKey(p);
                if (key != lastKey)
                    lastIndex = manyColours ? search.nearest(p[0], p[1], p[2]) : slotIndex[counts.find(key)], lastKey = key;
                index = lastIndex;
            } else if (dither == GifDither::Ordered) {
                int d = (kBayer8[fy & 7][fx & 7] - 32) / 8;   // -4..3 levels
                index = search.nearest(std::clamp(p[0] + d, 0, 255), std::clamp(p[1] + d, 0, 255),
                                       std::clamp(p[2] + d, 0, 255));
            } else {
                int* e = &errCur[std::size_t(x + 1) * 3];
                int want[3];
                for (int c = 0; c < 3; ++c) {
                    // Diffused error is capped, so a sharp edge does not smear into a halo.
                    int carried = std::clamp(e[c] / 16, -24, 24);
                    want[c] = std::clamp(p[c] + carried, 0, 255);
                }
                index = search.nearest(want[0], want[1], want[2]);
                const Rgb& got = out.palette[std::size_t(index)];
                const int step = reverse ? -1 : 1;
                for (int c = 0; c < 3; ++c) {
                    int err = want[c] - got[c];
                    errCur[std::size_t(x + 1 + step) * 3 + std::size_t(c)] += err * 7;
                    errNext[std::size_t(x + 1 - step) * 3 + std::size_t(c)] += err * 3;
                    errNext[std::size_t(x + 1) * 3 + std::size_t(c)] += err * 5;
                    errNext[std::size_t(x + 1 + step) * 3 + std::size_t(c)] += err * 1;
                }
            }
            row[x] = std::uint8_t(index);
        }
        if (dither == GifDither::Diffusion) {
            errCur.swap(errNext);
            std::fill(errNext.begin(), errNext.end(), 0);
        }
    }
    return out;
}

// Expects the result of reduceGifFrame for this same frame and a canvas drawn by the calls before
// it. It replaces the rectangle, indices, palette and transparent index in place, so it may run
// only once per reduced frame.
void finishGifFrame(GifFrameIndices& f, const Image& frame, Image& canvas, const GifQuality& q, int frameIndex) {
    const int W = frame.width, H = frame.height;
    if (canvas.width != W || canvas.height != H) canvas = Image(W, H);
    const bool first = frameIndex == 0;
    const int opaque = int(f.palette.size());

    // Mending: in a band of rows that moves down a step each frame, pixels that still show a
    // colour off by more than refineAboveError get the spare palette entries, chosen for them.
    PixelRegion band{0, 0, 0, 0};
    PixelRegion mend{W, H, 0, 0};
    std::vector<std::uint8_t> mendIndex;   // per band pixel: entry that shows it better, or kUnchanged
    // Mending may fill the palette up to 255 entries, which leaves index 255 free for the mark
    // and, at the end, one place for the transparent entry.
    const int spare = 255 - opaque;
    const int bands = std::max(1, q.refineBands);
    if (!first && spare > 0 && q.refineAboveError >= 0 && bands > 0) {
        // Frame 1 mends band 0, and with 8 bands frame 9 is back at band 0. The integer bounds
        // below leave no gaps: a height of 100 gives rows 0 to 11, then 12 to 24, and so on up to
        // 99.
        int b = (frameIndex - 1) % bands;
        band = {0, b * H / bands, W, (b + 1) * H / bands};
        // True for pixels that already got an entry in the first step. They are redrawn in any
        // case, so they take no part in choosing the mending colours.
        auto inChanged = [&](int x, int y) {
            int lx = x - f.left, ly = y - f.top;
            return f.width > 0 && lx >= 0 && ly >= 0 && lx < f.width && ly < f.height &&
                   f.indices[std::size_t(ly) * f.width + lx] != kUnchanged;
        };
        ColourCounts counts;
        bool any = false;
        for (int y = band.y0; y < band.y1; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint8_t* p = frame.pixel(x, y);
                const std::uint8_t* c = canvas.pixel(x, y);
                Rgb shown{c[0], c[1], c[2]};
                if (rgbDistance2(p, shown) > q.refineAboveError && !inChanged(x, y)) {
                    counts.add(rgbKey(p), 1);
                    any = true;
                }
            }
        if (any) {
            std::vector<std::uint8_t> slotIndex;
            GifQuality fast = q;
            fast.refinePasses = std::min(q.refinePasses, 2);
            // The slot mapping is not used here: the search below runs over the joined palette, so
            // a still pixel can also be mended with one of the frame's own colours.
            choosePalette(counts, fast, spare, f.palette, slotIndex);
            RgbSearch search(f.palette, int(f.palette.size()));
            mendIndex.assign(std::size_t(W) * (band.y1 - band.y0), kUnchanged);
            for (int y = band.y0; y < band.y1; ++y)
                for (int x = 0; x < W; ++x) {
                    const std::uint8_t* p = frame.pixel(x, y);
                    const std::uint8_t* c = canvas.pixel(x, y);
                    Rgb shown{c[0], c[1], c[2]};
                    int before = rgbDistance2(p, shown);
                    if (before <= q.refineAboveError || inChanged(x, y)) continue;
                    int m = search.nearest(p[0], p[1], p[2]);
                    // The entry must be strictly better than what is on screen; otherwise the
                    // pixel stays and does not widen the rectangle.
                    if (rgbDistance2(p, f.palette[std::size_t(m)]) >= before) continue;
                    mendIndex[std::size_t(y - band.y0) * W + x] = std::uint8_t(m);
                    mend = {std::min(mend.x0, x), std::min(mend.y0, y), std::max(mend.x1, x + 1), std::max(mend.y1, y + 1)};
                }
        }
    }

    // The stored rectangle: what changed and what is mended.
    PixelRegion rect = f.width > 0 ? PixelRegion{f.left, f.top, f.left + f.width, f.top + f.height} : mend;
    if (f.width > 0 && !mend.empty())
        rect = {std::min(rect.x0, mend.x0), std::min(rect.y0, mend.y0), std::max(rect.x1, mend.x1), std::max(rect.y1, mend.y1)};
    if (rect.empty()) rect = {0, 0, 1, 1};   // nothing to store: one transparent pixel keeps the frame's delay
    const int rw = rect.x1 - rect.x0, rh = rect.y1 - rect.y0;
    // The index just past the last colour, at most 255. The entry itself is appended after the
    // loop, and only nothing may be added to the palette in between.
    const int transparent = int(f.palette.size());
    std::vector<std::uint8_t> indices(std::size_t(rw) * rh);
    bool usedTransparent = false;
    for (int y = rect.y0; y < rect.y1; ++y) {
        // Runs are judged within a row; each row starts without a colour to carry on.
        int last = -1;
        std::uint8_t* row = indices.data() + std::size_t(y - rect.y0) * rw;
        for (int x = rect.x0; x < rect.x1; ++x) {
            const std::uint8_t* p = frame.pixel(x, y);
            std::uint8_t* c = canvas.pixel(x, y);
            int lx = x - f.left, ly = y - f.top;
            int want = kUnchanged;   // entry this pixel needs, or kUnchanged: the screen may stay
            if (f.width > 0 && lx >= 0 && ly >= 0 && lx < f.width && ly < f.height)
                want = f.indices[std::size_t(ly) * f.width + lx];
            if (want == kUnchanged && !mendIndex.empty() && y >= band.y0 && y < band.y1)
                want = mendIndex[std::size_t(y - band.y0) * W + x];
            int choice;
            Rgb shown{c[0], c[1], c[2]};
            // The error of the default choice, which the alternatives may exceed by runTolerance
            // at most. With an error of 2 and a tolerance of 3, the previous colour is carried on
            // up to an error of 5. A transparent run likewise continues over a changed pixel if
            // the canvas already shows it that well.
            int keepError = want == kUnchanged ? rgbDistance2(p, shown)
                                               : rgbDistance2(p, f.palette[std::size_t(want)]);
            // Carry on with the run before when that shows the pixel about as well: long runs pack.
            if (last >= 0 && last != transparent && last != want &&
                rgbDistance2(p, f.palette[std::size_t(last)]) <= keepError + q.runTolerance)
                choice = last;
            else if (want == kUnchanged)
                choice = transparent;
            else if (last == transparent && !first && rgbDistance2(p, shown) <= keepError + q.runTolerance)
                choice = transparent;
            else
                choice = want;
            if (first && choice == transparent) choice = 0;   // cannot happen: the first frame changes everywhere
            row[x - rect.x0] = std::uint8_t(choice);
            if (choice == transparent) {
                usedTransparent = true;
            } else {
                // The canvas receives the colour really stored, not the frame's, so the next frame
                // measures its errors against what the viewer sees.
                const Rgb& col = f.palette[std::size_t(choice)];
                c[0] = col[0];
                c[1] = col[1];
                c[2] = col[2];
                c[3] = 255;
            }
            last = choice;
        }
    }
    // Lands exactly at the index reserved above. When no pixel is transparent the palette is left
    // alone unless it is empty.
    if (usedTransparent || f.palette.empty()) f.palette.push_back(Rgb{0, 0, 0});
    f.transparent = usedTransparent ? transparent : -1;
    // Replaced only now, because the loop above still reads the old indices by the old rectangle.
    f.left = rect.x0;
    f.top = rect.y0;
    f.width = rw;
    f.height = rh;
    f.indices = std::move(indices);
}

// Also works on the output of reduceGifFrame, whose transparent index is then 255. A value of -1
// matches no index, so every pixel is drawn; parts beyond the right or bottom edge of the canvas
// are left out.
void composeGifFrame(const GifFrameIndices& frame, Image& canvas) {
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            int index = frame.indices[std::size_t(y) * frame.width + x];
            if (index == frame.transparent) continue;
            int cx = frame.left + x, cy = frame.top + y;
            if (cx >= canvas.width || cy >= canvas.height) continue;
            std::uint8_t* p = canvas.pixel(cx, cy);
            const Rgb& c = frame.palette[std::size_t(index)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
}

} // namespace pw
