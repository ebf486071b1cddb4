# source: cairo
# needs: zlib libpng pixman freetype fontconfig
# Only what the game draws with: image surfaces, FreeType/fontconfig fonts and PNG. Cairo 1.16's
# config.sub predates wasm32-unknown-emscripten (Debian's newer one from autotools-dev knows it), and
# its float word order probe runs a program, which cannot run when cross-compiling: wasm is little
# endian. Only src/ is built: the tests, perf and boilerplate folders are for cairo's developers.
# Curves are flattened by calling two-argument line_to functions through a three-argument pointer,
# which traps in wasm ("function signature mismatch"): that one call goes through JavaScript.
build_cairo() {
  fresh_config_sub "$src"
  python3 - "$src" <<'PY'
import sys, pathlib, re
p = pathlib.Path(sys.argv[1]) / 'src/cairo-spline.c'; s = p.read_text()
s, n = re.subn(r'\badd_point_func \(', 'WEB_ADD_POINT (add_point_func, ', s)
assert n == 5, n
s = s.replace('spline->WEB_ADD_POINT (add_point_func, ', 'WEB_ADD_POINT (spline->add_point_func, ')
anchor = '#include "cairo-slope-private.h"\n'
assert anchor in s
s = s.replace(anchor, anchor + '''
/* The spline's callers hand it line_to functions of two arguments as well as three-argument
 * add_point functions; in wasm a call through a pointer of another signature traps, so the call
 * goes through JavaScript, which passes what the function takes. */
#include <emscripten/em_js.h>
EM_JS_DEPS (web_cairo_spline, "$getWasmTableEntry");
EM_JS (int, web_add_point, (void *fn, void *closure, void *point, void *slope),
       { return getWasmTableEntry (fn) (closure, point, slope); });
#define WEB_ADD_POINT(f, c, p, t) \\
  ((cairo_status_t) web_add_point ((void *) (f), (void *) (c), (void *) (p), (void *) (t)))
''', 1)
p.write_text(s)
PY
  # Debian's patches change configure.ac and Makefile.am, and Debian regenerates the build files
  # with autoreconf; here the shipped ones are used (the patched checks only matter to Debian's own
  # packaging), so they are marked newer than their sources and make does not call automake.
  local t; t=$(date +%s)
  find "$src" -name aclocal.m4 -exec touch -d "@$((t + 1))" {} +
  touch -d "@$((t + 2))" "$src/configure"
  find "$src" \( -name Makefile.in -o -name config.h.in \) -exec touch -d "@$((t + 3))" {} +
  (cd "$work" && CFLAGS="$stack_cflags -I$prefix/include" LDFLAGS="$stack_ldflags -L$prefix/lib" \
     ax_cv_c_float_words_bigendian=no \
     emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
       --enable-static --disable-shared --enable-ft --enable-fc --enable-png \
       --disable-xlib --disable-xlib-xrender --disable-xcb --disable-xlib-xcb --disable-xcb-shm \
       --disable-gl --disable-glesv2 --disable-egl --disable-glx --disable-wgl --disable-quartz \
       --disable-win32 --disable-script --disable-ps --disable-pdf --disable-svg \
       --disable-interpreter --disable-trace --disable-gobject --disable-valgrind \
       --disable-full-testing --disable-symbol-lookup --without-x) >"$work/configure.log" 2>&1 \
    || { tail -30 "$work/configure.log" >&2; return 1; }
  emmake make -C "$work/src" -j "$jobs" >"$work/build.log" 2>&1 \
    || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; return 1; }
  emmake make -C "$work/src" install >>"$work/build.log" 2>&1
}
