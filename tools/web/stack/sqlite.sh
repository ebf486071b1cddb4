# source: sqlite3
# Debian ships SQLite's full source tree, not the single-file amalgamation: sqlite3.c is made on the
# host (its generators are host C programs and tclsh), then compiled for wasm32 alone.
build_sqlite() {
  mkdir -p "$work/host"
  (cd "$work/host" && "$src/configure" --disable-tcl --disable-readline --disable-load-extension) \
    >"$work/configure.log" 2>&1 || { tail -20 "$work/configure.log" >&2; return 1; }
  make -C "$work/host" sqlite3.c >"$work/build.log" 2>&1 || { tail -20 "$work/build.log" >&2; return 1; }
  # Threads: the game saves on a thread of its own. No extension loading (no dlopen in wasm).
  cc_archive_flags="-DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_COLUMN_METADATA" \
    cc_archive "$prefix/lib/libsqlite3.a" "$work/host/sqlite3.c"
  cp "$work/host/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null \
    || cp "$work/host/sqlite3.h" "$prefix/include/"
  write_pc sqlite3 "$(cat "$src/VERSION")" "-lsqlite3"
}
