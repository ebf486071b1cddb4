#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser build's library stack (static wasm32, -pthread) from Debian 12's source packages
# into a cache outside the checkout, and prints the prefix on its last line.
#
#   tools/web/stack.sh [--list] [LIB...]     LIBs rebuild just those (their stamps are removed)
#
# The prefix is ${POMWICK_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/pomwick-web}/stack-<key>, where the key
# is made from the toolchain's version, the pinned package versions (stack/versions.txt) and every
# file under stack/ but the smoke test (recipes, patches, our libffi): a second run with nothing
# changed rebuilds nothing. Each library leaves a stamp when installed, so an interrupted build goes
# on where it stopped. Per-library logs stay in the cache's work-<key>/<lib>/ when a build fails.
set -euo pipefail
web_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
stack_dir="$web_dir/stack"
cache="${POMWICK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pomwick-web}"

# The libraries; each recipe's "# needs:" line says which must be installed before it starts.
libs=(zlib libffi expat pcre2 libpng freetype fribidi libdatrie libthai pixman harfbuzz fontconfig glib cairo pango
      sdl2 sdl2-mixer box2d sqlite nlohmann-json libjpeg-turbo giflib libdeflate)

# While working on recipes: POMWICK_WEB_STACK_LIBS="a b" builds only those (in that order).
[ -n "${POMWICK_WEB_STACK_LIBS:-}" ] && read -r -a libs <<< "$POMWICK_WEB_STACK_LIBS"

if [ "${1:-}" = "--list" ]; then printf '%s\n' "${libs[@]}"; exit 0; fi

command -v emcc >/dev/null || { echo "stack: emcc not found: run tools/web/setup.sh first" >&2; exit 1; }
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Debian 12's binaryen is older than the one emscripten 3.1.69 was made with (see setup.sh).
export EMCC_CFLAGS="${EMCC_CFLAGS:-} -Wno-version-check"

key="$( { emcc --version | head -1; clang-19 --version | head -1; wasm-opt --version;
          cat "$stack_dir/versions.txt" "$web_dir/debian-sources.sources";
          find "$stack_dir" -type f -not -path "$stack_dir/smoke/*" | LC_ALL=C sort \
            | while read -r f; do echo "$f"; cat "$f"; done; } \
        | sed "s|$stack_dir||" | sha256sum | cut -c1-12)"
key="${POMWICK_WEB_STACK_KEY:-$key}"   # a fixed key only while working on the recipes
prefix="$cache/stack-$key"
stamps="$prefix/share/pomwick-web/stamps"
mkdir -p "$stamps" "$prefix/include" "$prefix/lib/pkgconfig"

# shellcheck source=stack/common.sh
. "$stack_dir/common.sh"

# Only the stack's own pkg-config files, never the host's.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
unset PKG_CONFIG_PATH
# emconfigure and emcmake replace PKG_CONFIG_LIBDIR with the toolchain's own folders and take
# PKG_CONFIG_PATH from this variable.
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
export PATH="$prefix/bin:$PATH"
[ -f "$prefix/share/pomwick-web/meson-cross.ini" ] || write_meson_cross "$prefix/share/pomwick-web/meson-cross.ini"

if [ "$#" -gt 0 ]; then for lib in "$@"; do rm -f "$stamps/$lib"; done; fi

# build_lib LIB: one library, in a fresh work folder; leaves its stamp when installed.
build_lib() {
  local lib="$1" recipe="$stack_dir/$1.sh" work="$cache/work-$key/$1" start
  rm -rf "$work"; mkdir -p "$work"
  start=$(date +%s)
  echo "stack: building $lib" >&2
  (
    set -euo pipefail
    # shellcheck disable=SC1090
    . "$recipe"
    pkg="$(sed -n 's/^# source: *//p' "$recipe")"
    src=""
    if [ -n "$pkg" ]; then
      fetch_source "$pkg"
      src="$work/source-tree"   # not "src": autotools builds in $work make their own src/
      unpack_source "$pkg" "$src"
    fi
    cd "$work"
    "build_${lib//-/_}"
  ) || { echo "stack: $lib failed (logs in $work)" >&2; return 1; }
  echo "$(( $(date +%s) - start ))s" > "$stamps/$lib"
  echo "stack: $lib done in $(cat "$stamps/$lib")" >&2
  rm -rf "$work"
}

# Libraries whose needs (the "# needs:" line of each recipe) are installed build side by side, up to
# POMWICK_WEB_PARALLEL at once (default 3; each with make/ninja -j$jobs): much of a library's time is
# its configure step, one process running one test program after another.
parallel="${POMWICK_WEB_PARALLEL:-3}"
declare -A running=()
pending=()
for lib in "${libs[@]}"; do [ -f "$stamps/$lib" ] || pending+=("$lib"); done
built=0; failed=0
ready() {
  local dep
  for dep in $(sed -n 's/^# needs: *//p' "$stack_dir/$1.sh"); do
    [ -f "$stamps/$dep" ] && continue
    printf '%s\n' "${libs[@]}" | grep -qx "$dep" && return 1   # not built yet (or failed)
  done
  return 0
}
while [ "${#pending[@]}" -gt 0 ] || [ "${#running[@]}" -gt 0 ]; do
  if [ "$failed" = 0 ]; then
    left=()
    for lib in "${pending[@]}"; do
      if [ "${#running[@]}" -lt "$parallel" ] && ready "$lib"; then
        build_lib "$lib" & running[$!]="$lib"
      else
        left+=("$lib")
      fi
    done
    pending=("${left[@]}")
  else
    pending=()
  fi
  [ "${#running[@]}" -gt 0 ] || break
  status=0; wait -n -p finished || status=$?
  lib="${running[$finished]}"; unset "running[$finished]"
  if [ "$status" = 0 ]; then built=$((built + 1)); else failed=1; fi
done
if [ "$failed" = 1 ] || [ "${#pending[@]}" -gt 0 ]; then
  echo "stack: not complete: ${pending[*]:-}" >&2; exit 1
fi
rmdir "$cache/work-$key" 2>/dev/null || true

# meson writes its default worker pool (-sPTHREAD_POOL_SIZE=4) into the .pc files of the libraries it
# builds with threads; the pool's size is the program's own choice at its link, and a setting that
# comes later on the link line wins: it is taken out (on every run, so older prefixes get it too).
sed -i 's/ -sPTHREAD_POOL_SIZE=[0-9]*//g' "$prefix"/lib/pkgconfig/*.pc

# What the game's build reads: a CMake toolchain file (Emscripten's own, then the stack's prefix
# first in every search and pkg-config limited to the stack), and a short description.
cat > "$prefix/share/pomwick-web/toolchain.cmake" <<EOF
# Browser build: Emscripten with the Pomwick stack at $prefix
# (static wasm32 libraries, all compiled with -pthread: compile and link the game with it too).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(POMWICK_WEB_STACK "$prefix")
list(PREPEND CMAKE_FIND_ROOT_PATH "$prefix")
list(PREPEND CMAKE_PREFIX_PATH "$prefix")
set(ENV{PKG_CONFIG_LIBDIR} "$prefix/lib/pkgconfig:$prefix/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
EOF
{
  echo "Pomwick browser stack $key: static wasm32 libraries, all compiled with -pthread."
  echo "toolchain: $(emcc --version | head -1)"
  echo "cmake: -DCMAKE_TOOLCHAIN_FILE=$prefix/share/pomwick-web/toolchain.cmake"
  echo "pkg-config: PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
  echo "meson: --cross-file $prefix/share/pomwick-web/meson-cross.ini"
  echo "libraries (source package, version, build seconds):"
  for lib in "${libs[@]}"; do
    pkg="$(sed -n 's/^# source: *//p' "$stack_dir/$lib.sh")"
    printf '  %-14s %-16s %-28s %s\n' "$lib" "${pkg:-(own)}" "$( [ -n "$pkg" ] && pinned_version "$pkg")" "$(cat "$stamps/$lib")"
  done
} > "$prefix/STACK.txt"
echo "stack: $built libraries built, prefix ready" >&2
echo "$prefix"
