# source: fribidi
build_fribidi() {
  meson_build "$src" -Ddocs=false -Dbin=false -Dtests=false
}
