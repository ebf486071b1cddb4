# source: libthai
# needs: libdatrie
# Pango finds Thai word boundaries with libthai. Its dictionary is built by datrie's trietool on the
# host, so the library is built without it (--disable-dict) and Debian's own compiled dictionary
# (libthai-data: architecture-independent) is put in the prefix, under share/libthai. libthai looks
# for it at the path compiled in here, /usr/share/libthai, unless LIBTHAI_DICTDIR says otherwise:
# the page puts the file there in its virtual file system.
build_libthai() {
  fresh_config_sub "$src"   # its config.sub predates wasm32-unknown-emscripten
  (cd "$work" && CFLAGS="$stack_cflags -I$prefix/include" LDFLAGS="$stack_ldflags -L$prefix/lib" \
     emconfigure "$src/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
     --enable-static --disable-shared --disable-doxygen-doc --disable-dict) >"$work/configure.log" 2>&1 \
    || { tail -30 "$work/configure.log" >&2; return 1; }
  emmake make -C "$work/src" -j "$jobs" dictdatadir=/usr/share/libthai >"$work/build.log" 2>&1 \
    || { tail -40 "$work/build.log" >&2; return 1; }
  emmake make -C "$work/src" install >>"$work/build.log" 2>&1
  emmake make -C "$work/include" install >>"$work/build.log" 2>&1
  emmake make -C "$work" install-pkgconfigDATA >>"$work/build.log" 2>&1
  mkdir -p "$prefix/share/libthai"
  cp /usr/share/libthai/thbrk.tri "$prefix/share/libthai/"
}
