# source: pango1.0
# needs: glib cairo harfbuzz fribidi fontconfig freetype libthai
# - In the browser, Pango's fontconfig work on short-lived threads hangs the main thread that waits
#   for it (a thread's worker comes back only when the main thread returns to the browser): the
#   patch does that work inline on wasm (patches/pango-fontconfig-inline.patch).
# - Calls through a function pointer of another signature trap in wasm ("function signature
#   mismatch"): the one-argument copy and free functions Pango hands GLib as two-argument GCopyFunc
#   and GFunc get a wrapper of the right shape, or are freed with g_*list_free_full.
# - Only the library: its utilities, examples, tests and tools are desktop programs.
# - With libthai (libthai.sh), so Thai lines break between words as on the desktop.
build_pango() {
  patch -d "$src" -p1 < "$stack_dir/patches/pango-fontconfig-inline.patch" >"$work/patch.log"
  python3 - "$src" <<'PY'
import sys, pathlib, re
src = pathlib.Path(sys.argv[1])
# A list emptied through g_*list_foreach with a one-argument free function: freed with
# g_*list_free_full, which calls it with the one argument it takes.
pat = re.compile(r'g_(s?)list_foreach \(([^,;]+), \(GFunc\) ?(pango_item_free|pango_attribute_destroy|free_metrics_info), NULL\);\n(\s*)g_\1list_free \(\2\);')
total = 0
for f in ['pango-context.c', 'pango-item.c', 'pango-markup.c', 'pangocairo-font.c', 'pangofc-font.c']:
    p = src / 'pango' / f; s = p.read_text()
    s, n = pat.subn(r'g_\1list_free_full (\2, (GDestroyNotify) \3);', s)
    assert n == 1, (f, n)
    total += n
    p.write_text(s)
p = src / 'pango/pango-attributes.c'; s = p.read_text()
old = 'g_ptr_array_copy (list->attributes, (GCopyFunc)pango_attribute_copy, NULL)'
assert s.count(old) == 1
s = s.replace(old, 'g_ptr_array_copy (list->attributes, web_attribute_copy2, NULL)')
anchor = '#include "pango-impl-utils.h"\n'
assert anchor in s
s = s.replace(anchor, anchor + '''
/* pango_attribute_copy as the two-argument GCopyFunc that g_ptr_array_copy calls. */
static gpointer
web_attribute_copy2 (gconstpointer attr, gpointer data)
{
  (void) data;
  return pango_attribute_copy (attr);
}
''', 1)
p.write_text(s)
PY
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
