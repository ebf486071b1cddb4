# source: harfbuzz
# needs: freetype
build_harfbuzz() {
  meson_build "$src" -Dfreetype=enabled -Dglib=disabled -Dgobject=disabled -Dcairo=disabled \
    -Dicu=disabled -Dgraphite2=disabled -Dchafa=disabled -Dtests=disabled -Ddocs=disabled \
    -Dintrospection=disabled -Dbenchmark=disabled -Dexperimental_api=false
}
