#!/usr/bin/env bash
# Builds the stack's smoke test into OUT (default build-web/smoke of the checkout) and, with --run,
# opens it in headless Chromium, prints the page's verdict and saves a screenshot (OUT/smoke.png).
#
#   tools/web/stack/smoke/build.sh [--run] [OUT]
#
# POMWICK_WEB_STACK_PREFIX names a stack prefix to use instead of building one with tools/web/stack.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
run=0; [ "${1:-}" = "--run" ] && { run=1; shift; }
out="${1:-$root/build-web/smoke}"
prefix="${POMWICK_WEB_STACK_PREFIX:-$("$root/tools/web/stack.sh" | tail -1)}"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
mkdir -p "$out/fonts"

# The fonts the text needs, from Debian's Noto packages (fonts-noto-core, -cjk, -color-emoji).
for f in truetype/noto/NotoSans-Regular.ttf truetype/noto/NotoSansThai-Regular.ttf \
         opentype/noto/NotoSansCJK-Regular.ttc truetype/noto/NotoColorEmoji.ttf; do
  cp -u "/usr/share/fonts/$f" "$out/fonts/"
done

em++ -std=c++20 -O2 -pthread -Wno-version-check -o "$out/smoke.js" "$here/smoke.cpp" \
  $(pkg-config --cflags --libs --static sdl2 pangocairo pangoft2 fontconfig cairo sqlite3) \
  -sPTHREAD_POOL_SIZE=4 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2 \
  -sWASM_BIGINT=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 \
  --preload-file "$out/fonts@/fonts" \
  --preload-file "$prefix/share/libthai/thbrk.tri@/usr/share/libthai/thbrk.tri"
cp "$here/smoke.html" "$out/index.html"
ls -l "$out"/smoke.{js,wasm,data} | awk '{print $5, $9}'
printf 'gzip -9: wasm %s bytes\n' "$(gzip -9c "$out/smoke.wasm" | wc -c)"

[ "$run" = 1 ] || exit 0
port="${POMWICK_SMOKE_PORT:-8791}"
"$root/tools/web/serve.sh" "$port" "$out" >"$out/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
sleep 1
node --experimental-websocket "$here/shot.mjs" "http://localhost:$port/index.html" "$out/smoke.png" 90000

