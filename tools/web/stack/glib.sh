# source: glib2.0
# needs: zlib libffi pcre2
# Pango's object system and main loop. Three things stand in the way on wasm32:
# - gio's meson file stops when it finds no res_query(), and its threaded resolver calls it and
#   dn_expand(): a browser has no DNS resolver, so both are small static stand-ins that fail as an
#   unreachable server does (the game resolves no names).
# - meson cannot run test programs when cross-compiling: the answers for musl (C99 printf family,
#   va_list copyable by value, a stack that grows down) are given in the cross file's properties.
# - meson knows emcc as 'emscripten', not 'clang', so GLib skipped its test of which type size_t is
#   and took unsigned int by size; musl's size_t is unsigned long, and clang 19 rejects the mixed
#   function pointers that follow: the test is run for emcc too.
# - emscripten's libc has a failing posix_spawn stub but no posix_spawnp, so GLib's test finds the
#   first and its programs then miss the second at link time: GLib is told there is no posix_spawn
#   and takes its fork/exec path, which fails at run time as the stub would (no processes in a page).
# - GObject calls class, instance and interface initialisers through two-argument pointers, while
#   G_DEFINE_TYPE's and most code's own take one: in wasm a call through a pointer of another
#   signature traps ("function signature mismatch"). gtype.c makes those calls through JavaScript,
#   which passes what the function takes (as our libffi does). This replaces linking with
#   -sEMULATE_FUNCTION_POINTER_CASTS, which slows every indirect call and needs dynCalls, which
#   Debian 12's binaryen cannot combine with EM_JS.
# - libffi: our stand-in (libffi.sh).
build_glib() {
  python3 - "$src" <<'PY'
import sys, pathlib
src = pathlib.Path(sys.argv[1])
m = src / 'gio/meson.build'
s = m.read_text()
old = "      error('Could not find res_query()')\n"
assert old in s
m.write_text(s.replace(old, "      if host_system != 'emscripten'\n        error('Could not find res_query()')\n      endif\n"))
t = src / 'meson.build'
s = t.read_text()
old = "if cc.get_id() == 'gcc' or cc.get_id() == 'clang'\n  foreach type_name, size_compatibility : g_sizet_compatibility"
assert old in s
t.write_text(s.replace(old, old.replace("cc.get_id() == 'clang'", "cc.get_id() == 'clang' or cc.get_id() == 'emscripten'")))
old = "if cc.has_function('posix_spawn', prefix : '#include <spawn.h>')"
s = t.read_text()
assert old in s
t.write_text(s.replace(old, "if host_system != 'emscripten' and cc.has_function('posix_spawn', prefix : '#include <spawn.h>')"))
import re
g = src / 'gobject/gtype.c'
s = g.read_text()
s, n = re.subn(r'(\S+(?:->|\.)(?:instance_init|interface_init|interface_finalize|class_init|class_finalize|dflt_init|dflt_finalize)) \(([^;()]*(?:\([^;()]*\)[^;()]*)*)\);',
               r'G_TYPE_CALL2 (\1, \2);', s)
assert n == 8, n
anchor = '#include "gtype.h"\n'
assert anchor in s
s = s.replace(anchor, anchor + '''
#ifdef __EMSCRIPTEN__
#include <emscripten/em_js.h>
/* Initialisers are called through JavaScript, which drops or fills in arguments to match the
 * function: a one-argument class_init behind a GClassInitFunc would trap if called directly. */
EM_JS_DEPS (pomwick_gtype, "$getWasmTableEntry");
EM_JS (void, pomwick_gtype_call2, (void *fn, void *a, void *b), { getWasmTableEntry (fn) (a, b); });
#define G_TYPE_CALL2(f, a, b) pomwick_gtype_call2 ((void *) (f), (void *) (a), (void *) (b))
#else
#define G_TYPE_CALL2(f, a, b) (f) (a, b)
#endif
''', 1)
g.write_text(s)
r = src / 'gio/gthreadedresolver.c'
s = r.read_text()
anchor = "/* Wrapper around dn_expand() which does associated length checks and returns\n"
assert anchor in s
stub = '''#ifdef __EMSCRIPTEN__
/* No DNS resolver in a browser: record lookups fail as with an unreachable server. */
#define res_query pomwick_web_res_query
#define dn_expand pomwick_web_dn_expand
static int res_query (const char *name, int klass, int type, u_char *answer, int len)
{
  h_errno = NO_RECOVERY;
  return -1;
}
static int dn_expand (const u_char *msg, const u_char *eom, const u_char *src, char *dst, int len)
{
  return -1;
}
#endif

'''
r.write_text(s.replace(anchor, stub + anchor, 1))
PY
  cp "$prefix/share/pomwick-web/meson-cross.ini" "$work/cross.ini"
  cat >> "$work/cross.ini" <<'INI'
have_c99_vsnprintf = true
have_c99_snprintf = true
have_unix98_printf = true
va_val_copy = true
growing_stack = false
have_strlcpy = true
have_proc_self_cmdline = false
INI
  meson setup "$work/build" "$src" --cross-file "$work/cross.ini" --prefix "$prefix" --libdir lib \
    --buildtype release -Doptimization=2 --default-library static --wrap-mode nodownload \
    -Dtests=false -Dinstalled_tests=false -Dnls=disabled -Dlibmount=disabled -Dselinux=disabled \
    -Dxattr=false -Dlibelf=disabled -Dman=false -Dgtk_doc=false -Ddtrace=false -Dsystemtap=false \
    -Dsysprof=disabled -Dbsymbolic_functions=false -Dglib_debug=disabled -Doss_fuzz=disabled \
    -Dforce_posix_threads=true >"$work/configure.log" 2>&1 || { tail -40 "$work/configure.log" >&2; return 1; }
  ninja -C "$work/build" -j "$jobs" install >"$work/build.log" 2>&1 \
    || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; return 1; }
}
