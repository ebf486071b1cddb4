# source: cairo
# needs: zlib libpng pixman freetype fontconfig
# Only what the game draws with: image surfaces, FreeType/fontconfig fonts and PNG. Cairo 1.16's
# config.sub predates wasm32-unknown-emscripten (Debian's newer one from autotools-dev knows it), and
# its float word order probe runs a program, which cannot run when cross-compiling: wasm is little
# endian. Only src/ is built: the tests, perf and boilerplate folders are for cairo's developers.
build_cairo() {
  fresh_config_sub "$src"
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
