# source: pixman
# The x86 and ARM SIMD paths do not apply to wasm32; the generic C code is used.
build_pixman() {
  meson_build "$src" -Dtests=disabled -Dgtk=disabled -Dlibpng=disabled \
    -Dopenmp=disabled -Dloongson-mmi=disabled -Dmmx=disabled -Dsse2=disabled -Dssse3=disabled \
    -Dvmx=disabled -Darm-simd=disabled -Dneon=disabled -Da64-neon=disabled -Diwmmxt=disabled -Diwmmxt2=false \
    -Dmips-dspr2=disabled -Dtimers=false
}
