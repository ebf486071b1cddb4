# source: pango1.0
# needs: glib cairo harfbuzz fribidi fontconfig freetype libthai
# - In the browser, Pango's fontconfig work on short-lived threads hangs the main thread that waits
#   for it (a thread's worker comes back only when the main thread returns to the browser): the
#   patch does that work inline on wasm (patches/pango-fontconfig-inline.patch).
# - Only the library: its utilities, examples, tests and tools are desktop programs.
# - With libthai (libthai.sh), so Thai lines break between words as on the desktop.
build_pango() {
  patch -d "$src" -p1 < "$stack_dir/patches/pango-fontconfig-inline.patch" >"$work/patch.log"
  python3 - "$src/meson.build" <<'PY'
import sys, pathlib
p = pathlib.Path(sys.argv[1]); s = p.read_text()
old = "subdir('utils')\nsubdir('examples')\nsubdir('tests')\nsubdir('tools')\n"
assert old in s
p.write_text(s.replace(old, "if host_machine.system() != 'emscripten'\n" + old + "endif\n"))
PY
  meson_build "$src" -Dintrospection=disabled -Dgtk_doc=false -Dinstall-tests=false \
    -Dfontconfig=enabled -Dfreetype=enabled -Dcairo=enabled -Dxft=disabled -Dlibthai=enabled \
    -Dsysprof=disabled
}
