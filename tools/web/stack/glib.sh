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
# - For the same reason, GLib's own list, queue, array and tree code that calls a one-argument
#   GDestroyNotify as a GFunc, or a GCompareFunc as a GCompareDataFunc, calls each with the
#   arguments it takes (a direct loop, or a small comparing function given the real one as data).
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
  python3 - "$src" <<'PY'
import sys, pathlib
src = pathlib.Path(sys.argv[1])
def edit(rel, pairs, helper=None, anchor=None):
    p = src / rel; s = p.read_text()
    for old, new, count in pairs:
        assert s.count(old) == count, (rel, old, s.count(old))
        s = s.replace(old, new)
    if helper:
        assert anchor in s, (rel, anchor)
        s = s.replace(anchor, anchor + helper, 1)
    p.write_text(s)
cmp2 = '''
/* A GCompareFunc behind a GCompareDataFunc, called with the two arguments it takes. */
static gint
web_compare2 (gconstpointer a, gconstpointer b, gpointer compare_func)
{
  return ((GCompareFunc) compare_func) (a, b);
}
'''
def each(head, fn):
    return '{ GList *l_ = %s; while (l_) { GList *n_ = l_->next; %s (l_->data); l_ = n_; } }' % (head, fn)
edit('glib/glist.c', [
    ('  g_list_foreach (list, (GFunc) free_func, NULL);\n', '  ' + each('list', 'free_func') + '\n', 1),
    ('(GFunc) func, NULL)', '(GFunc) web_compare2, (gpointer) func)', 1),
    ('(GFunc) compare_func, NULL)', '(GFunc) web_compare2, (gpointer) compare_func)', 1),
], cmp2, '#include "gtestutils.h"\n')
edit('glib/gslist.c', [
    ('  g_slist_foreach (list, (GFunc) free_func, NULL);\n',
     '  { GSList *l_ = list; while (l_) { GSList *n_ = l_->next; free_func (l_->data); l_ = n_; } }\n', 1),
    ('(GFunc) func, NULL)', '(GFunc) web_compare2, (gpointer) func)', 1),
    ('(GFunc) compare_func, NULL)', '(GFunc) web_compare2, (gpointer) compare_func)', 1),
], cmp2, '#include "gtestutils.h"\n')
edit('glib/gqueue.c', [
    ('g_queue_foreach (queue, (GFunc) free_func, NULL);', each('queue->head', 'free_func'), 2),
])
edit('glib/gasyncqueue.c', [
    ('g_queue_foreach (&queue->queue, (GFunc) queue->item_free_func, NULL);',
     each('queue->queue.head', 'queue->item_free_func'), 1),
])
edit('glib/garray.c', [
    ('(GCompareDataFunc)compare_func,\n                       NULL);', 'web_compare2,\n                       (gpointer) compare_func);', 2),
], cmp2, '#include "gthread.h"\n')
edit('glib/gtree.c', [
    ('g_tree_new_full ((GCompareDataFunc) key_compare_func, NULL,', 'g_tree_new_full (web_compare2, (gpointer) key_compare_func,', 1),
], cmp2, '#include "gtestutils.h"\n')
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
