# source: libdeflate
# 1.14 has only a Makefile that builds the shared library and host programs: the library's C files
# are compiled directly (its x86 and ARM feature probes compile to nothing on wasm32).
build_libdeflate() {
  cc_archive_flags="-I$src" cc_archive "$prefix/lib/libdeflate.a" "$src"/lib/*.c "$src"/lib/x86/cpu_features.c "$src"/lib/arm/cpu_features.c
  cp "$src/libdeflate.h" "$prefix/include/"
  write_pc libdeflate 1.14 "-ldeflate"
}
