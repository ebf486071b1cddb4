/*
 * Turns one frame into palette indices and then settles them against what is already on screen.
 * reduceGifFrame finds the changed rectangle, counts its colours in ColourCounts and hands them to
 * choosePalette, which fills the palette; each changed pixel then gets its index by table lookup
 * or, when dithered, by RgbSearch. finishGifFrame takes that result, may append mending colours
 * through the same choosePalette, and picks the final index of each pixel while drawing it onto
 * the canvas. The canvas carries state from one call to the next, so this second step must run in
 * frame order. Index 255 marks an unchanged pixel between the two steps, which is why neither lets
 * the opaque palette grow past 255 entries.
 */
#include "platform/image/gif_quantiser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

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

    // Adds n pixels of a colour and returns its slot. The slot is good only until the next add
    // that grows the table, because growing moves the entries; take slots for later use once
    // counting is over.
    std::uint32_t add(std::uint32_t key, std::uint32_t n) {
        std::uint32_t s = find(key);
        if (m_keys[s] == kEmpty) {
            // Keeps the table at most half full: 4096 slots hold 2048 colours and the next new one
            // doubles the table. The free slots are also what ends the probe loop in find. After
            // growing, the slot found before is stale and must be looked up again.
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
    // Returns the slot holding the key or, if it is absent, the empty slot where it would go;
    // callers that may pass an unknown key have to check which. The multiplication scatters
    // neighbouring colours, and the mask wraps the probe at the table's end.
    std::uint32_t find(std::uint32_t key) const {
        std::uint32_t s = (key * 2654435761u) & m_mask;
        while (m_keys[s] != kEmpty && m_keys[s] != key) s = (s + 1) & m_mask;
        return s;
    }
    std::size_t slots() const { return m_keys.size(); }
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

// Median cut in Oklab: always split the box holding the most error, at its weighted median.
std::vector<Box> medianCut(std::vector<Colour>& cs, int maxColors) {
    std::vector<Box> boxes{makeBox(cs, 0, cs.size())};
    while (int(boxes.size()) < maxColors) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
                                      [](const Box& a, const Box& b) { return a.sse < b.sse; });
        // No box has any error left, so fewer than maxColors boxes are returned.
        if (worst->sse <= 0) break;
        // A copy, because the original is overwritten by the first half while its end is still
        // needed for the second, and push_back may move the vector.
        Box box = *worst;
        int axis = box.axis;
        std::sort(cs.begin() + std::ptrdiff_t(box.begin), cs.begin() + std::ptrdiff_t(box.end),
                  [axis](const Colour& a, const Colour& b) {
                      float x = channel(a.lab, axis), y = channel(b.lab, axis);
                      return x != y ? x < y : a.key < b.key;   // total order: deterministic
                  });
        std::uint64_t total = 0, seen = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) total += cs[i].count;
        // The cut stays between begin + 1 and end - 1, so both halves get at least one colour.
        // With counts 5, 1, 1, 1 the first colour already reaches half of 8 and stands alone; with
        // 1, 1, 1, 5 the loop runs out first and the last colour stands alone.
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += cs[i].count;
            cut = i + 1;
            if (seen * 2 >= total) break;
        }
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

// Nearest palette colour in RGB for colours that are not in the frame (dithered ones): sorted by
// r+g+b, whose gap bounds the distance from below (|d.(1,1,1)|^2 / 3 <= |d|^2).
class RgbSearch {
public:
    // Indexes the first count entries of the palette and copies them; entries appended to the
    // palette later are not seen.
    explicit RgbSearch(const std::vector<Rgb>& palette, int count) {
        for (int i = 0; i < count; ++i) m_order.push_back(i);
        auto sum = [&](int i) { return palette[std::size_t(i)][0] + palette[std::size_t(i)][1] + palette[std::size_t(i)][2]; };
        std::sort(m_order.begin(), m_order.end(), [&](int a, int b) { return sum(a) != sum(b) ? sum(a) < sum(b) : a < b; });
        for (int i : m_order) {
            m_rgb.push_back(palette[std::size_t(i)]);
            m_sum.push_back(sum(i));
        }
    }
    // Walks outwards from the query's channel sum in both directions and needs at least one entry.
    // Among equally near entries the one visited first is kept.
    int nearest(int r, int g, int b) const {
        int s = r + g + b;
        std::size_t n = m_sum.size();
        std::size_t hi = std::size_t(std::lower_bound(m_sum.begin(), m_sum.end(), s) - m_sum.begin()), lo = hi;
        int best = std::numeric_limits<int>::max();
        std::size_t bestAt = 0;
        bool up = hi < n, down = lo > 0;
        auto dist = [&](std::size_t i) {
            int dr = r - m_rgb[i][0], dg = g - m_rgb[i][1], db = b - m_rgb[i][2];
            return dr * dr + dg * dg + db * db;
        };
        while (up || down) {
            if (up) {
                int gap = m_sum[hi] - s;
                // For the query (10, 10, 10) an entry with sum 60 has a gap of 30, so its squared
                // distance is at least 900 / 3 = 300, which (20, 20, 20) meets exactly. The
                // comparison is in 64 bits because three times the initial best would overflow an
                // int.
                if (std::int64_t(gap) * gap >= 3 * std::int64_t(best)) up = false;
                else {
                    int d = dist(hi);
                    if (d < best) { best = d; bestAt = hi; }
                    up = ++hi < n;
                }
            }
            if (down) {
                int gap = s - m_sum[lo - 1];
                if (std::int64_t(gap) * gap >= 3 * std::int64_t(best)) down = false;
                else {
                    int d = dist(lo - 1);
                    if (d < best) { best = d; bestAt = lo - 1; }
                    down = --lo > 0;
                }
            }
        }
        return m_order[bestAt];
    }

private:
    std::vector<int> m_order;
    std::vector<Rgb> m_rgb;
    std::vector<int> m_sum;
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

// A palette of the frame's own colours: exact when they are few, else median cut and k-means in
// Oklab. Fills slotIndex (ColourCounts slot -> palette index) and returns the mean squared error.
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
    // Sized by table slots rather than colours, so a pixel's index is found through counts.find.
    // Adding to the counts after this would make the mapping invalid.
    slotIndex.assign(counts.slots(), 0);
    if (int(cs.size()) <= maxColors) {
        for (const Colour& c : cs) {
            // New entries go after those already in the palette, as when finishGifFrame appends
            // mending colours, so the index is the position in the whole palette. maxColors limits
            // only the entries added here.
            slotIndex[c.slot] = std::uint8_t(palette.size());
            palette.push_back({std::uint8_t(c.key >> 16), std::uint8_t(c.key >> 8), std::uint8_t(c.key)});
        }
        return 0;
    }

    std::vector<Box> boxes = medianCut(cs, maxColors);
    std::vector<Lab> centres(boxes.size());
    std::vector<int> member(cs.size());
    // The boxes cover the vector without gaps, so every colour gets a starting cluster. The vector
    // must not be sorted again from here on, because member goes by position.
    for (std::size_t b = 0; b < boxes.size(); ++b)
        for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) member[i] = int(b);
    auto updateCentres = [&] {
        std::vector<double> w(centres.size()), L(centres.size()), A(centres.size()), B(centres.size());
        for (std::size_t i = 0; i < cs.size(); ++i) {
            double n = cs[i].count;
            std::size_t m = std::size_t(member[i]);
            w[m] += n;
            L[m] += n * cs[i].lab.L;
            A[m] += n * cs[i].lab.a;
            B[m] += n * cs[i].lab.b;
        }
        // A cluster that lost all its colours keeps its old centre, which avoids a division by
        // zero and lets it win colours back in a later pass.
        for (std::size_t m = 0; m < centres.size(); ++m)
            if (w[m] > 0) centres[m] = {float(L[m] / w[m]), float(A[m] / w[m]), float(B[m] / w[m])};
    };
    updateCentres();
    for (int pass = 0; pass < q.refinePasses; ++pass) {
        LabSearch search(centres);
        bool moved = false;
        for (std::size_t i = 0; i < cs.size(); ++i) {
            int m = search.nearest(cs[i].lab);
            moved |= m != member[i];
            member[i] = m;
        }
        // With no colour changing cluster the means would come out the same, so further passes
        // could not alter anything.
        if (!moved) break;
        updateCentres();
    }
    // Entries are the RGB means of their members, and each colour then takes the entry nearest in
    // RGB: the clusters are perceptual, the final error is the least a screen can show.
    std::vector<std::uint64_t> w(centres.size()), r(centres.size()), g(centres.size()), b(centres.size());
    for (std::size_t i = 0; i < cs.size(); ++i) {
        std::size_t m = std::size_t(member[i]);
        std::uint64_t n = cs[i].count;
        w[m] += n;
        r[m] += n * (cs[i].key >> 16);
        g[m] += n * ((cs[i].key >> 8) & 0xFF);
        b[m] += n * (cs[i].key & 0xFF);
    }
    for (std::size_t m = 0; m < centres.size(); ++m) {
        // Empty clusters get no entry, so cluster numbers and palette indices can differ from here
        // on; the search below assigns the indices afresh.
        if (w[m] == 0) continue;
        // Adding half the weight rounds to the nearest level: two pixels of 10 and three of 11 sum
        // to 53, and (53 + 2) / 5 = 11, where plain division would give 10.
        Rgb c{std::uint8_t((r[m] + w[m] / 2) / w[m]), std::uint8_t((g[m] + w[m] / 2) / w[m]),
              std::uint8_t((b[m] + w[m] / 2) / w[m])};
        palette.push_back(c);
    }
    // Covers the whole palette, so a colour may also take an entry that was there before the call.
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

// Settings up to 20 share the same values; above that the tolerances grow with the setting in
// integer arithmetic. Setting 50 gives 2 passes, a run tolerance of 15 and a mending threshold of
// 30; setting 100 gives 0 passes, 30 and 60.
GifQuality gifQualityForSetting(int setting) {
    setting = std::clamp(setting, 1, 100);
    GifQuality q;
    q.refinePasses = setting <= 20 ? 4 : setting <= 50 ? 2 : setting <= 80 ? 1 : 0;
    q.runTolerance = setting <= 20 ? 3 : 3 * setting / 10;
    q.refineAboveError = setting <= 20 ? 3 : 3 * setting / 5;
    return q;
}

GifFrameIndices reduceGifFrame(const Image& frame, const Image* previous, const GifQuality& quality) {
    GifFrameIndices out;
    if (frame.empty()) return out;
    // A frame of another size cannot be compared pixel by pixel, so it is reduced in full like a
    // first frame.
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

    // Count the changed pixels' colours; a run of one colour costs one table visit.
    ColourCounts counts;
    bool anyUnchanged = false;
    for (int y = region.y0; y < region.y1; ++y) {
        std::uint32_t runKey = 0, run = 0;
        for (int x = region.x0; x < region.x1; ++x) {
            const std::uint8_t* p = frame.pixel(x, y);
            // An unchanged pixel does not end the run: A, A, unchanged, A is still counted as one
            // run of three.
            if (!changed(p, x, y)) { anyUnchanged = true; continue; }
            std::uint32_t k = rgbKey(p);
            if (run && k == runKey) { ++run; continue; }
            if (run) counts.add(runKey, run);
            runKey = k;
            run = 1;
        }
        // The run is local to the row, so its last colour has to be added here or it would be
        // missing from the table.
        if (run) counts.add(runKey, run);
    }
    std::vector<std::uint8_t> slotIndex;
    // After the first frame some colours stay free for mending what earlier frames left.
    const int colours = std::clamp(quality.maxColors - (previous ? quality.refineReserve : 0), 2, 255);
    double meanError = choosePalette(counts, quality, colours, out.palette, slotIndex);
    const int opaque = int(out.palette.size());
    if (anyUnchanged) out.transparent = kUnchanged;

    GifDither dither = quality.dither;
    if (dither == GifDither::Automatic)
        dither = meanError > quality.diffuseAboveError ? GifDither::Diffusion : GifDither::None;
    if (meanError == 0) dither = GifDither::None;   // every colour is exact

    // Everything starts as unchanged, and the loop below writes only the changed pixels.
    out.indices.assign(std::size_t(w) * h, kUnchanged);
    RgbSearch search(out.palette, opaque);
    // Diffusion errors of this row and the next, with a guard cell at each end; in 1/16 steps.
    std::vector<int> errCur, errNext;
    if (dither == GifDither::Diffusion) {
        errCur.assign(std::size_t(w + 2) * 3, 0);
        errNext.assign(std::size_t(w + 2) * 3, 0);
    }
    for (int y = 0; y < h; ++y) {
        const int fy = region.y0 + y;
        std::uint8_t* row = out.indices.data() + std::size_t(y) * w;
        // Every second row runs right to left, counted from the top of the region; the error
        // weights are mirrored through step to match.
        const bool reverse = dither == GifDither::Diffusion && (y & 1);
        for (int i = 0; i < w; ++i) {
            const int x = reverse ? w - 1 - i : i;
            const int fx = region.x0 + x;
            const std::uint8_t* p = frame.pixel(fx, fy);
            if (!changed(p, fx, fy)) continue;
            int index;
            if (dither == GifDither::None) {
                // Each changed pixel was counted above and the table has not grown since, so find
                // is sure to hit its slot.
                index = slotIndex[counts.find(rgbKey(p))];
            } else if (dither == GifDither::Ordered) {
                // Uses frame coordinates, not region coordinates, so the pattern stays in place
                // when the changed rectangle moves. Division truncates towards zero, so table
                // values 25 to 39 leave the pixel as it is.
                int d = (kBayer8[fy & 7][fx & 7] - 32) / 8;   // -4..3 levels
                index = search.nearest(std::clamp(p[0] + d, 0, 255), std::clamp(p[1] + d, 0, 255),
                                       std::clamp(p[2] + d, 0, 255));
            } else {
                // The offset of one skips the left guard cell, which lets the first and last pixel
                // pass errors sideways without a bounds check.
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
                    // Measured from the wanted colour, which includes the error carried in, so
                    // what this pixel could not show travels on. The shares 7, 3, 5 and 1 add up
                    // to 16, matching the division by 16 on reading. Error that lands on an
                    // unchanged pixel is dropped, as such pixels are skipped.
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
            // The next row's errors become current, and the old buffer must be cleared because
            // errors are added to it rather than assigned.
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
