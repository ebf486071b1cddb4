# source: libdatrie
# libthai's dictionary trie. Only the library: its trietool and tests are host programs.
build_libdatrie() {
  fresh_config_sub "$src"   # its config.sub predates wasm32-unknown-emscripten
  (cd "$work" && CFLAGS="$stack_cflags" emconfigure "$src/configure" --host=wasm32-unknown-emscripten \
     --prefix="$prefix" --enable-static --disable-shared --disable-doxygen-doc) >"$work/configure.log" 2>&1 \
    || { tail -30 "$work/configure.log" >&2; return 1; }
  emmake make -C "$work/datrie" -j "$jobs" install >"$work/build.log" 2>&1 \
    || { tail -40 "$work/build.log" >&2; return 1; }
  emmake make -C "$work" install-pkgconfigDATA >>"$work/build.log" 2>&1
}
