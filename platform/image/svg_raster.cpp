// SPDX-License-Identifier: MIT
#include "platform/image/svg_raster.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>

#include "platform/image/c_handle.h"
#include "platform/image/file_bytes.h"
#include "platform/image/image_limits.h"
#include "platform/image/image_ops.h"

namespace pw {
namespace {

using image_internal::CHandle;
using GErrorPtr = CHandle<GError, g_error_free>;
using RsvgPtr = CHandle<RsvgHandle, g_object_unref>;
using StreamPtr = CHandle<GInputStream, g_object_unref>;
using GFilePtr = CHandle<GFile, g_object_unref>;
using SurfacePtr = CHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoPtr = CHandle<cairo_t, cairo_destroy>;

// The document's own size in user units: width/height when absolute, else the viewBox.
Result<std::pair<double, double>> documentSize(RsvgHandle* handle) {
    double w = 0, h = 0;
    // False when the size cannot be turned into pixels, as with percentages; a zero size is passed
    // over as well.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return std::pair{w, h};
    gboolean hasW = false, hasH = false, hasBox = false;
    RsvgLength lw{}, lh{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    // Of all that call reports, only the viewBox is used, and only its size, not its origin.
    if (hasBox && box.width > 0 && box.height > 0) return std::pair{box.width, box.height};
    return fail("the document has no usable width/height or viewBox");
}

// Copies cairo's native-endian premultiplied ARGB32 into RGBA order, then unpremultiplies.
Image fromCairo(cairo_surface_t* surface, int w, int h) {
    Image out(w, h);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by cairo's stride, which may be wider than w * 4.
        const unsigned char* row = data + std::size_t(stride) * y;
        std::uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < w; ++x, dst += 4) {
            std::uint32_t px;
            // Read as one 32-bit value, the pixel has alpha in its top byte on any byte order, so
            // the shifts hold everywhere. Half-transparent red is 0x80800000 and is written here
            // as 128, 0, 0, 128, still premultiplied.
            std::memcpy(&px, row + std::size_t(x) * 4, 4);
            dst[0] = std::uint8_t(px >> 16);
            dst[1] = std::uint8_t(px >> 8);
            dst[2] = std::uint8_t(px);
            dst[3] = std::uint8_t(px >> 24);
        }
    }
    unpremultiply(out);
    return out;
}

// Shared by both entry points. `base` is the location against which librsvg resolves references,
// or null when the document has none.
Result<Image> rasterise(std::span<const std::uint8_t> bytes, double scale, GFile* base) {
    // Written as !(scale > 0) so that NaN fails too; isfinite then stops infinity.
    if (!(scale > 0) || !std::isfinite(scale)) return fail("scale must be positive");
    // The stream does not copy the bytes and, with no destroy function, does not own them. They
    // need to last only for this call, as the document is loaded and drawn before it returns.
    StreamPtr stream(g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr));
    GError* rawError = nullptr;
    RsvgPtr handle(rsvg_handle_new_from_stream_sync(stream.get(), base, RSVG_HANDLE_FLAGS_NONE, nullptr,
                                                    &rawError));
    // Takes ownership, so the message is freed on every path out.
    GErrorPtr error(rawError);
    if (!handle) return fail("invalid SVG: ", error ? error->message : "unknown error");

    auto size = documentSize(handle.get());
    if (!size) return fail(size.error());
    double vw = size->first * scale, vh = size->second * scale;
    // The canvas is rounded up to whole pixels while the viewport keeps the exact size: 24 units
    // at scale 1.3 are drawn 31.2 wide on 32 pixels, so the proportions are not stretched.
    double cw = std::ceil(vw), ch = std::ceil(vh);
    // Checked before the narrowing to int and before any surface is allocated.
    if (!image_internal::sizeAcceptable(std::int64_t(cw), std::int64_t(ch)))
        return fail("unsupported output size ", std::to_string(cw), "x", std::to_string(ch));
    int w = int(cw), h = int(ch);

    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    // Cairo reports failure through the surface's status, not by returning null.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return fail("cannot create a ", std::to_string(w), "x", std::to_string(h), " surface");
    CairoPtr cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, vw, vh};
    // rawError can be reused because a successful load left it null, as GLib requires of an error
    // passed in.
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &rawError)) {
        GErrorPtr renderError(rawError);
        return fail("cannot render SVG: ", renderError ? renderError->message : "unknown error");
    }
    // Drawing errors stay recorded in the context, so one check after rendering is enough.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return fail("cairo: ", cairo_status_to_string(cairo_status(cr.get())));
    // Finishes pending drawing before fromCairo reads the pixel memory directly.
    cairo_surface_flush(surface.get());
    return fromCairo(surface.get(), w, h);
}

} // namespace

Result<Image> rasteriseSvg(std::span<const std::uint8_t> svgBytes, double scale) {
    auto image = rasterise(svgBytes, scale, nullptr);
    if (!image) return fail("rasteriseSvg: ", image.error());
    return image;
}

Result<Image> rasteriseSvgFile(const std::filesystem::path& path, double scale) {
    auto bytes = readFileBytes(path);
    // Passed on without the path prefix that rendering errors get below.
    if (!bytes) return fail(bytes.error());
    // The base is the SVG file itself, not its folder; relative references resolve beside it.
    GFilePtr base(g_file_new_for_path(path.c_str()));
    auto image = rasterise(*bytes, scale, base.get());
    if (!image) return fail(path.string(), ": ", image.error());
    return image;
}

} // namespace pw
