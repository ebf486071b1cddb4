# source: zlib
# zlib's CMake file builds a shared and a static library under one name; its own configure script
# (not autoconf) makes just the static one.
build_zlib() {
  (cd "$src" && CFLAGS="$stack_cflags" emconfigure ./configure --static --prefix="$prefix") >"$work/configure.log" 2>&1
  emmake make -C "$src" -j "$jobs" libz.a >"$work/build.log" 2>&1
  emmake make -C "$src" install >>"$work/build.log" 2>&1
}
