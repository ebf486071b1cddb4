#include "storage/thumbnail.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "platform/image/jpeg_codec.h"
#include "storage/base64.h"
#include "storage/scene_slots.h"

CropPlan PlanCrop(int sw, int sh, int tw, int th) {
    float sourceAspect = float(sw) / float(sh);
    float targetAspect = float(tw) / float(th);
    CropPlan p;
    if (sourceAspect > targetAspect) {
        p.factor = float(th) / float(sh);
        p.xOffset = int((float(sw) - float(sh) * targetAspect) * 0.5f);
    } else {
        p.factor = float(tw) / float(sw);
        p.yOffset = int((float(sh) - float(sw) / targetAspect) * 0.5f);
    }
    return p;
}

RgbPicture ResampleAndCrop(const RgbPicture& source, int tw, int th) {
    const int sw = source.width, sh = source.height;
    RgbPicture out(std::max(tw, 0), std::max(th, 0));
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0) return out;
    const CropPlan plan = PlanCrop(sw, sh, tw, th);
    // Nearest with ties to even is the default rounding mode; say so rather than rely on it.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    for (int y = 0; y < th; ++y) {
        float py = std::clamp(float(plan.yOffset) + float(y) / plan.factor, 0.f, float(sh - 1));
        int y0 = int(std::floor(py)), y1 = int(std::ceil(py));
        float fy = py - float(y0);
        for (int x = 0; x < tw; ++x) {
            float px = std::clamp(float(plan.xOffset) + float(x) / plan.factor, 0.f, float(sw - 1));
            int x0 = int(std::floor(px)), x1 = int(std::ceil(px));
            float fx = px - float(x0);
            const uint8_t* c11 = source.at(x0, y0);
            const uint8_t* c12 = source.at(x0, y1);
            const uint8_t* c21 = source.at(x1, y0);
            const uint8_t* c22 = source.at(x1, y1);
            uint8_t* o = out.at(x, y);
            for (int k = 0; k < 3; ++k) {
                float v11 = c11[k] / 255.f, v12 = c12[k] / 255.f, v21 = c21[k] / 255.f, v22 = c22[k] / 255.f;
                float a = v11 + (v12 - v11) * fy;
                float b = v21 + (v22 - v21) * fy;
                float r = a + (b - a) * fx;
                o[k] = uint8_t(std::nearbyint(std::clamp(r, 0.f, 1.f) * 255.f));
            }
        }
    }
    std::fesetround(mode);
    return out;
}

RgbPicture RgbFromImage(const pw::Image& image) {
    RgbPicture p(image.width, image.height);
    for (int y = 0; y < image.height; ++y) {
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
    if (text.size() > SceneSlots::kImageTextLimit) return pw::fail("thumbnail text too long");
    auto bytes = Base64Decode(text);
    if (!bytes) return pw::Error{bytes.error()};
    auto image = pw::decodeJpeg(*bytes);
    if (!image) return pw::Error{image.error()};
    if (image->width != Thumbnail::iCapturedWidth || image->height != Thumbnail::iCapturedHeight)
        return pw::fail("thumbnail of ", std::to_string(image->width), " x ", std::to_string(image->height));
    return image;
}
