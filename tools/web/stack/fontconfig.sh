# source: fontconfig
# needs: freetype expat
# fontconfig's meson file preprocesses a header with the compiler by hand and knows only gcc, clang
# and msvc by name; emcc is clang and takes the same -E -P. No tools, tests or cache at build
# time: the game makes its own configuration and adds its font folders at run time.
build_fontconfig() {
  sed -i "s/^elif cc.get_id() == 'clang'$/elif cc.get_id() == 'clang' or cc.get_id() == 'emscripten'/" "$src/src/meson.build"
  grep -q "'emscripten'" "$src/src/meson.build"
  meson_build "$src" -Ddoc=disabled -Dnls=disabled -Dtests=disabled -Dtools=disabled \
    -Dcache-build=disabled
}
