// SPDX-License-Identifier: MIT
#pragma once
// Owning pointers for the C handles of the text module (fontconfig, Pango, cairo, GLib).

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

#include "platform/base/c_deleter.h"

namespace pw::text_detail {

using pw::CDeleter;

// Gives each C handle a unique_ptr whose deleter calls the library's own release function, so an
// early return in the text code still releases what it holds. GObjects share one deleter because
// g_object_unref takes them as a plain pointer; it drops one reference, so the object lives on
// while another holder has its own.
struct GObjectUnref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};

// Takes over a reference and adds none: a borrowed pointer needs g_object_ref first.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

using FcConfigPtr = std::unique_ptr<FcConfig, CDeleter<FcConfigDestroy>>;
using FcPatternPtr = std::unique_ptr<FcPattern, CDeleter<FcPatternDestroy>>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, CDeleter<pango_font_description_free>>;
using AttrListPtr = std::unique_ptr<PangoAttrList, CDeleter<pango_attr_list_unref>>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CDeleter<cairo_surface_destroy>>;
using CairoPtr = std::unique_ptr<cairo_t, CDeleter<cairo_destroy>>;
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, CDeleter<cairo_font_options_destroy>>;
using GCharPtr = std::unique_ptr<gchar, CDeleter<g_free>>;

} // namespace pw::text_detail
