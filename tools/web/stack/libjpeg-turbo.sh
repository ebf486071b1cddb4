# source: libjpeg-turbo
# Its CMake size probes (CHECK_TYPE_SIZE) run compiled programs, which fail when cross-compiling to
# wasm: the wasm32 sizes are given. No SIMD (no wasm code in 2.1). Its own GNUInstallDirs turns the
# relative library folder into one under the build folder when cross-compiling: it is given whole.
build_libjpeg_turbo() {
  cmake_build "$src" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
    -DWITH_JAVA=OFF -DWITH_CRT_DLL=OFF \
    -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE \
    -DCMAKE_INSTALL_LIBDIR="$prefix/lib"
  [ -f "$prefix/lib/libturbojpeg.a" ] && [ -f "$prefix/lib/pkgconfig/libturbojpeg.pc" ]
}
