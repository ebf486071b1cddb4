# source: giflib
# giflib has only a Makefile, which builds shared libraries and host tools: its library's C files
# are compiled directly.
build_giflib() {
  cc_archive "$prefix/lib/libgif.a" "$src"/{dgif_lib,egif_lib,gifalloc,gif_err,gif_font,gif_hash,openbsd-reallocarray,quantize}.c
  cp "$src/gif_lib.h" "$prefix/include/"
}
