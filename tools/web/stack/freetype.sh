# source: freetype
# needs: zlib libpng
# PNG is needed for the colour emoji font's bitmaps. HarfBuzz is left out here (it is built after
# FreeType and Pango shapes with it directly), as are bzip2 and brotli (no such fonts).
build_freetype() {
  cmake_build "$src" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
}
