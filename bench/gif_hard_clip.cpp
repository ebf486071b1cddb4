// SPDX-License-Identifier: MIT
#include "bench/gif_hard_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/image/png_codec.h"

namespace pwbench {
namespace {

// Builds two kinds of clip as lists of opaque frames and measures how far one clip is from
// another. The first kind is computed from formulas alone: a grainy panning band, a turning hue
// gradient, a spinning wheel and fast balls over them. The second lays moving pictures loaded from
// PNG files over a stretched background. Motion and noise depend on the frame number and position,
// with no random state, so the same arguments and files give the same frames. clipPsnr compares
// two clips frame by frame, so both must have the same count and sizes.
constexpr double kPi = 3.14159265358979323846;

// Shifts and odd multipliers are each reversible, so two different inputs never give the same
// result; 0 stays 0.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Smooth value noise on a lattice of `cell` pixels, 0..1.
double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    double fx = x / cell, fy = y / cell;
    // floor, not a plain cast, keeps the fraction in 0..1 left of zero as well: x = -5 with cell
    // 10 gives cell -1 and fraction 0.5.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    // Easing the fraction flattens the slope at the lattice points, so cell borders do not show as
    // creases: 0.25 becomes 0.156.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // A corner's value depends only on its indices and the seed, so neighbouring cells agree on
    // the corners they share and the noise is continuous.
    auto at = [&](int i, int j) { return double(hash(std::uint32_t(i) * 73856093u ^ std::uint32_t(j) * 19349663u ^ seed) & 0xFFFF) / 65535.0; };
    double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

void hueToRgb(double h, double s, double v, std::uint8_t* out) {
    // Hue is counted in turns and only its fraction matters, so callers may pass any angle: -0.25
    // becomes 0.75.
    h = h - std::floor(h);
    // Three shifted, clamped ramps: h = 0.25 gives r 0.5, g 1 and b 0, a yellow-green.
    double r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0, 1.0), g = std::clamp(2 - std::abs(h * 6 - 2), 0.0, 1.0),
           b = std::clamp(2 - std::abs(h * 6 - 4), 0.0, 1.0);
    out[0] = std::uint8_t(std::lround(255 * v * (1 - s + s * r)));
    out[1] = std::uint8_t(std::lround(255 * v * (1 - s + s * g)));
    out[2] = std::uint8_t(std::lround(255 * v * (1 - s + s * b)));
}

} // namespace

std::vector<pw::Image> hardClipFrames(int width, int height, int count) {
    std::vector<pw::Image> frames;
    // The bands scale with the height: at 1280 the photo ends at row 512 and the gradient at 896.
    const int photoBottom = height * 2 / 5, gradientBottom = height * 7 / 10;
    for (int f = 0; f < count; ++f) {
        pw::Image img(width, height);
        const double pan = f * 17.0, turn = f * 0.07, spin = f * 0.21;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = img.pixel(x, y);
                if (y < photoBottom) {
                    // A "photo": several octaves of noise tinted like foliage and sky, panning,
                    // with grain that is new in every frame.
                    double sx = x + pan, sy = y + pan * 0.3;
                    // The weights add up to 1, so n stays within 0..1; a separate seed for each
                    // octave keeps their patterns from lining up.
                    double n = 0.5 * valueNoise(sx, sy, 97, 1) + 0.25 * valueNoise(sx, sy, 31, 2) +
                               0.15 * valueNoise(sx, sy, 9, 3) + 0.1 * valueNoise(sx, sy, 3, 4);
                    // The frame number goes into the hash, so no pixel keeps its grain. The result
                    // lies within 12.75 either side of 0 and is added alike to all three channels.
                    double grain = (double(hash(std::uint32_t(x) * 9781u + std::uint32_t(y) * 6271u + std::uint32_t(f) * 26699u) & 255) - 127.5) / 10.0;
                    double sky = double(y) / photoBottom;
                    double r = 40 + 160 * n * (1 - sky) + 90 * sky, g = 70 + 150 * n, b = 60 + 80 * n * sky + 120 * sky;
                    // Clamping is needed before the cast: near the band's lower edge blue alone
                    // can come close to 60 + 80 + 120 = 260.
                    p[0] = std::uint8_t(std::clamp(r + grain, 0.0, 255.0));
                    p[1] = std::uint8_t(std::clamp(g + grain, 0.0, 255.0));
                    p[2] = std::uint8_t(std::clamp(b + grain, 0.0, 255.0));
                } else if (y < gradientBottom) {
                    // A full-hue gradient turning about the band's centre, lightness across it.
                    double cx = x - width / 2.0, cy = y - (photoBottom + gradientBottom) / 2.0;
                    // u may leave 0..1 after the rotation because hueToRgb wraps it; v is
                    // brightness, which must not wrap, so it is clamped below.
                    double u = (cx * std::cos(turn) + cy * std::sin(turn)) / width + 0.5;
                    double v = (-cx * std::sin(turn) + cy * std::cos(turn)) / (gradientBottom - photoBottom) + 0.5;
                    hueToRgb(u, 1.0, std::clamp(0.35 + 0.65 * v, 0.0, 1.0), p);
                } else {
                    // A colour wheel spinning on a dark ground.
                    double cx = x - width * 0.5, cy = y - (gradientBottom + height) * 0.5;
                    double r = std::hypot(cx, cy), radius = (height - gradientBottom) * 0.45;
                    // The angle becomes -0.5..0.5 of a turn plus the spin. Saturation grows from
                    // white at the hub to full colour at the rim.
                    if (r < radius) hueToRgb(std::atan2(cy, cx) / (2 * kPi) + spin, r / radius, 1.0, p);
                    else p[0] = 20, p[1] = 22, p[2] = 30;
                }
                p[3] = 255;
            }
        // Balls in saturated colours that jump 60-110 px a frame, bouncing off the edges.
        for (int k = 0; k < 7; ++k) {
            double speed = 60 + 50 * double(k) / 6, angle = 0.7 + 1.3 * k;
            double path = speed * f + 131.0 * k;
            auto bounce = [](double t, double span) {
                double m = std::fmod(t, 2 * span);
                return m < span ? m : 2 * span - m;
            };
            double bx = bounce(path * std::cos(angle) + 1000, width - 60) + 30, by = bounce(path * std::sin(angle) + 1000, height - 60) + 30;
            std::uint8_t colour[3];
            hueToRgb(k / 7.0, 0.9, 1.0, colour);
            // The ball's box is cut to the frame, so a ball over an edge writes no pixel outside
            // the image.
            for (int y = std::max(0, int(by) - 30); y < std::min(height, int(by) + 30); ++y)
                for (int x = std::max(0, int(bx) - 30); x < std::min(width, int(bx) + 30); ++x) {
                    double d = std::hypot(x - bx, y - by);
                    if (d > 28) continue;
                    // Shading falls from full colour at the centre to half at the rim, which gives
                    // each ball many tones.
                    double shade = 1 - 0.5 * d / 28;
                    std::uint8_t* p = img.pixel(x, y);
                    for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(colour[c] * shade);
                }
        }
        frames.push_back(std::move(img));
    }
    return frames;
}

std::vector<pw::Image> cartoonClipFrames(const std::filesystem::path& resources, int width, int height, int count) {
    auto background = pw::loadPngFile(resources / "Images/Scene/F/F0100.png");
    // One picture that fails to load, here or below, makes the whole result empty, so a caller
    // never gets a clip with parts left out.
    if (!background) return {};
    std::vector<pw::Image> sprites;
    for (const char* name : {"A/A000", "C/C006", "F/F005A", "K/K006", "N/N010", "R/R005", "G/G004L", "H/H007L",
                             "C/C002", "K/K003", "N/N004", "R/R002"}) {
        auto sprite = pw::loadPngFile(resources / "Images/Avatar" / (std::string(name) + ".png"));
        if (!sprite) return {};
        sprites.push_back(std::move(*sprite));
    }
    std::vector<pw::Image> frames;
    for (int f = 0; f < count; ++f) {
        pw::Image img(width, height);
        // The background, stretched by nearest sampling (the picture's own flat colours kept).
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Multiplying before dividing keeps the index in range: a 360 pixel wide picture
                // shown at 720 maps x = 719 to 359.
                const std::uint8_t* s = background->pixel(x * background->width / width, y * background->height / height);
                std::uint8_t* p = img.pixel(x, y);
                p[0] = s[0], p[1] = s[1], p[2] = s[2], p[3] = 255;
            }
        for (std::size_t k = 0; k < sprites.size(); ++k) {
            const pw::Image& s = sprites[k];
            const double t = f / 10.0, phase = 0.9 * double(k);
            const int scale = s.width > 500 ? 3 : 1;   // the large pictures drawn at a third
            const int sw = s.width / scale, sh = s.height / scale;
            // The centre swings about the middle of the frame, from 60 to 660 at width 720; half
            // the sprite is then taken off for its left edge. The phase sets the sprites apart.
            const int cx = int(width / 2 + (width / 2 - 60) * std::sin(1.3 * t + phase)) - sw / 2;
            const int cy = int(height / 2 + (height / 2 - 80) * std::sin(0.7 * t + 2 * phase) ) - sh / 2;
            const bool tinted = k % 2 == 1;
            for (int y = 0; y < sh; ++y)
                for (int x = 0; x < sw; ++x) {
                    int dx = cx + x, dy = cy + y;
                    if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                    const std::uint8_t* src = s.pixel(x * scale, y * scale);
                    const int a = src[3];
                    if (a == 0) continue;
                    std::uint8_t* p = img.pixel(dx, dy);
                    for (int c = 0; c < 3; ++c) {
                        int v = src[c];
                        // The factor runs from 65 to 255 out of 255, so a tint only darkens. The
                        // 2.1 between channels makes the colour drift over time.
                        if (tinted) v = (v * (160 + int(95 * std::sin(t + c * 2.1)))) / 255;
                        // Blends over what is already there, so later sprites cover earlier ones:
                        // 200 at alpha 128 over 100 gives 150.
                        p[c] = std::uint8_t((v * a + p[c] * (255 - a)) / 255);
                    }
                }
        }
        frames.push_back(std::move(img));
    }
    return frames;
}

double clipPsnr(const std::vector<pw::Image>& source, const std::vector<pw::Image>& shown) {
    if (source.size() != shown.size()) return 0;
    double sum = 0, n = 0;
    for (std::size_t f = 0; f < source.size(); ++f) {
        // A size mismatch scores 0, like a differing frame count, before any byte is read out of
        // step.
        if (source[f].rgba.size() != shown[f].rgba.size()) return 0;
        for (std::size_t i = 0; i < source[f].rgba.size(); ++i)
            if (i % 4 != 3) {
                double d = double(source[f].rgba[i]) - double(shown[f].rgba[i]);
                sum += d * d;
                n += 1;
            }
    }
    // Equal clips would divide by zero, so they score 99, as do two empty ones. An error of 5 in
    // all channels gives 10 * log10(65025 / 25), about 34 dB.
    return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * n / sum);
}

} // namespace pwbench
