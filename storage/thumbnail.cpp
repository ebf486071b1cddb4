// SPDX-License-Identifier: MIT
#include "storage/thumbnail.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>

#include "platform/image/jpeg_codec.h"
#include "storage/base64.h"
#include "storage/scene_slots.h"

// Makes thumbnails and reads them back: a picture is cropped to the target's shape, shrunk by
// blending neighbouring pixels, then stored as Base64 JPEG text. PlanCrop and SampleAt decide
// where each target pixel reads, and SampledArea and ResampleAndCrop share them, so the area
// reported is the area read. PlanCrop divides by its sizes and needs them positive; both callers
// check that first. RgbPicture rows run bottom-up and pw::Image rows top-down, so the conversions
// flip them.
CropPlan PlanCrop(int sw, int sh, int tw, int th) {
    float sourceAspect = float(sw) / float(sh);
    float targetAspect = float(tw) / float(th);
    CropPlan p;
    // A source wider than the target is fitted by height and loses its sides equally: 800 x 400 to
    // 100 x 100 gives factor 0.25 and xOffset 200.
    if (sourceAspect > targetAspect) {
        p.factor = float(th) / float(sh);
        p.xOffset = int((float(sw) - float(sh) * targetAspect) * 0.5f);
    } else {
        p.factor = float(tw) / float(sw);
        p.yOffset = int((float(sh) - float(sw) / targetAspect) * 0.5f);
    }
    return p;
}

namespace {

struct Sample {
    int lo, hi;
    float f;
};

Sample SampleAt(const CropPlan& plan, int offset, int i, int limit) {
    // The clamp keeps both neighbours inside the source. When 4 rows are enlarged to 8, the last
    // asks for 3.5 and gets 3.
    float p = std::clamp(float(offset) + float(i) / plan.factor, 0.f, float(limit - 1));
    float lo = std::floor(p);
    // Position 2.5 gives lo 2, hi 3 and f 0.5; a whole position gives lo equal to hi and f 0.
    return Sample{int(lo), int(std::ceil(p)), p - lo};
}

} // namespace

pw::PixelRect SampledArea(int sw, int sh, int tw, int th) {
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return {};
    const CropPlan plan = PlanCrop(sw, sh, tw, th);
    // The positions only grow along a line: its first and last samples bound it.
    const int x0 = SampleAt(plan, plan.xOffset, 0, sw).lo, x1 = SampleAt(plan, plan.xOffset, tw - 1, sw).hi;
    // For 800 x 400 to 100 x 100, columns run 200..596 and rows 0..396, so the rectangle starts at
    // x 200, y 3 and is 397 x 397.
    const int y0 = SampleAt(plan, plan.yOffset, 0, sh).lo, y1 = SampleAt(plan, plan.yOffset, th - 1, sh).hi;
    // Bottom-up rows y0..y1 are rows sh - 1 - y1 .. sh - 1 - y0 from the top.
    return {x0, sh - 1 - y1, x1 - x0 + 1, y1 - y0 + 1};
}

RgbPicture ResampleAndCrop(const RgbPicture& source, int tw, int th) {
    const int sw = source.width, sh = source.height;
    // Negative target sizes become 0; an empty source returns the target-sized picture with
    // nothing sampled into it.
    RgbPicture out(std::max(tw, 0), std::max(th, 0));
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return out;
    const CropPlan plan = PlanCrop(sw, sh, tw, th);
    // Where each column and row samples depends on it alone, so it is worked out once per line
    // (the same float operations, so the same values).
    auto sample = [&](int offset, int i, int limit) { return SampleAt(plan, offset, i, limit); };
    std::vector<Sample> cols(std::size_t(tw), Sample{}), rows(std::size_t(th), Sample{});
    for (int x = 0; x < tw; ++x) cols[std::size_t(x)] = sample(plan.xOffset, x, sw);
    for (int y = 0; y < th; ++y) rows[std::size_t(y)] = sample(plan.yOffset, y, sh);
    // A channel has only 256 values, so the divisions are done once here instead of four times per
    // channel of each pixel.
    std::array<float, 256> unit{};
    for (int v = 0; v < 256; ++v) unit[std::size_t(v)] = float(v) / 255.f;
    // Nearest with ties to even is the default rounding mode; say so rather than rely on it.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    for (int y = 0; y < th; ++y) {
        const Sample r = rows[std::size_t(y)];
        uint8_t* o = out.at(0, y);
        for (int x = 0; x < tw; ++x, o += 3) {
            const Sample c = cols[std::size_t(x)];
            const uint8_t* c11 = source.at(c.lo, r.lo);
            const uint8_t* c12 = source.at(c.lo, r.hi);
            const uint8_t* c21 = source.at(c.hi, r.lo);
            const uint8_t* c22 = source.at(c.hi, r.hi);
            for (int k = 0; k < 3; ++k) {
                float v11 = unit[c11[k]], v12 = unit[c12[k]], v21 = unit[c21[k]], v22 = unit[c22[k]];
                // Blends between the two rows in the left column, then in the right column, then
                // across the two results.
                float a = v11 + (v12 - v11) * r.f;
                float b = v21 + (v22 - v21) * r.f;
                float v = a + (b - a) * c.f;
                // Clamped first so that the cast to a byte cannot wrap; 0.5 becomes 127.5, which
                // rounds to the even 128.
                o[k] = uint8_t(std::lrint(std::clamp(v, 0.f, 1.f) * 255.f));
            }
        }
    }
    // The rounding mode belongs to the whole thread, so the caller's is put back.
    std::fesetround(mode);
    return out;
}

RgbPicture RgbFromImage(const pw::Image& image) {
    RgbPicture p(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
        // Row 0 of the result is the image's last row. Alpha is dropped, because the result has
        // three bytes per pixel.
        const uint8_t* row = image.pixel(0, image.height - 1 - y);
        uint8_t* dst = p.at(0, y);
        for (int x = 0; x < image.width; ++x) {
            dst[3 * x] = row[4 * x];
            dst[3 * x + 1] = row[4 * x + 1];
            dst[3 * x + 2] = row[4 * x + 2];
        }
    }
    return p;
}

pw::Image ImageFromRgb(const RgbPicture& picture) {
    pw::Image img(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* src = picture.at(0, y);
        uint8_t* row = img.pixel(0, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            row[4 * x] = src[3 * x];
            row[4 * x + 1] = src[3 * x + 1];
            row[4 * x + 2] = src[3 * x + 2];
            // The source has no alpha, so each pixel is made opaque.
            row[4 * x + 3] = 255;
        }
    }
    return img;
}

pw::Result<std::string> EncodeThumbnail(const RgbPicture& picture) {
    auto jpeg = pw::encodeJpeg(ImageFromRgb(picture), Thumbnail::kJpegQuality);
    if (!jpeg) return pw::Error{jpeg.error()};
    return Base64Encode(*jpeg);
}

pw::Result<pw::Image> DecodeThumbnail(std::string_view text) {
    // Tested before decoding, so an overlong text costs no decoding work or memory.
    if (text.size() > SceneSlots::kImageTextLimit) return pw::fail("thumbnail text too long");
    auto bytes = Base64Decode(text);
    if (!bytes) return pw::Error{bytes.error()};
    // A damaged header may claim a huge picture: only the thumbnail's own size is decoded.
    return pw::decodeJpegOfSize(*bytes, Thumbnail::iCapturedWidth, Thumbnail::iCapturedHeight);
}
