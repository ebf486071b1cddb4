# source: sqlite3
# Debian ships SQLite's full source tree, not the single-file amalgamation: sqlite3.c is made on the
# host (its generators are host C programs and tclsh), then compiled for wasm32 alone.
build_sqlite() {
  mkdir -p "$work/host"
  (cd "$work/host" && "$src/configure" --disable-tcl --disable-readline --disable-load-extension) \
    >"$work/configure.log" 2>&1 || { tail -20 "$work/configure.log" >&2; return 1; }
  make -C "$work/host" sqlite3.c >"$work/build.log" 2>&1 || { tail -20 "$work/build.log" >&2; return 1; }
  # Debian's own options (debian/rules), less two: extension loading (no dlopen without a dynamic
  # main module) and UPDATE/DELETE ... LIMIT, which needs the parser generated with it.
  cc_archive_flags="-fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA \
    -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 -DSQLITE_SOUNDEX=1 \
    -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 -DSQLITE_ENABLE_DBSTAT_VTAB \
    -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 \
    -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK \
    -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000" \
    cc_archive "$prefix/lib/libsqlite3.a" "$work/host/sqlite3.c"
  cp "$work/host/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null \
    || cp "$work/host/sqlite3.h" "$prefix/include/"
  write_pc sqlite3 "$(cat "$src/VERSION")" "-lsqlite3"
}
