#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game part of the browser build (tools/web/build.sh runs it with the library stack's prefix):
#
#   tools/web/game.sh PREFIX
#
# 1. The pictures, sounds and layouts are baked by the native build's own tools (the bake tool and
#    the content generators run on this machine, not in the browser): build/res of the checkout,
#    or of $POMWICK_NATIVE_BUILD, made first when missing or out of date (its pomwick_content target).
# 2. The game is compiled for WebAssembly into build-web/ (or $POMWICK_WEB_BUILD), with the page,
#    its data package and the game scripts in build-web/page/ (serve it with tools/web/serve.sh).
set -euo pipefail
prefix="${1:?usage: tools/web/game.sh STACK_PREFIX}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
native="${POMWICK_NATIVE_BUILD:-$root/build}"
web="${POMWICK_WEB_BUILD:-$root/build-web}"
jobs="${POMWICK_JOBS:-$(nproc)}"
toolchain="$prefix/share/pomwick-web/toolchain.cmake"
[ -f "$toolchain" ] || { echo "web: no $toolchain: is $prefix the stack's prefix?" >&2; exit 1; }

if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
echo "web: baking the content with the native build in $native" >&2
cmake --build "$native" -j"$jobs" --target pomwick_content pomwick_icons

if [ ! -f "$web/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DPOMWICK_WEB_RES="$native/res" >/dev/null
fi
cmake --build "$web" -j"$jobs"
echo "web: the page is $web/page (tools/web/serve.sh serves it)" >&2
echo "$web/page"
