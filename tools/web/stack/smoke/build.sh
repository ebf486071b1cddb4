#!/usr/bin/env bash
# Builds the stack's smoke test into OUT (default build-web/smoke of the checkout) and, with --run,
# opens it in headless Chromium, prints the page's verdict and saves a screenshot (OUT/smoke.png).
#
#   tools/web/stack/smoke/build.sh [--run] [OUT]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
run=0; [ "${1:-}" = "--run" ] && { run=1; shift; }
out="${1:-$root/build-web/smoke}"
prefix="$("$root/tools/web/stack.sh" | tail -1)"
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
  -sEMULATE_FUNCTION_POINTER_CASTS=1 -sWASM_BIGINT=1 -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 \
  --preload-file "$out/fonts@/fonts"
cp "$here/smoke.html" "$out/index.html"
ls -l "$out"/smoke.{js,wasm,data} | awk '{print $5, $9}'
printf 'gzip -9: wasm %s bytes\n' "$(gzip -9c "$out/smoke.wasm" | wc -c)"

[ "$run" = 1 ] || exit 0
port="${POMWICK_SMOKE_PORT:-8791}"
"$root/tools/web/serve.sh" "$port" "$out" >"$out/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$profile"' EXIT
profile="$(mktemp -d)"
sleep 1
sandbox=(); [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
timeout 120 chromium "${sandbox[@]}" --headless --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$profile" --window-size=800,420 --hide-scrollbars \
  --enable-logging=stderr --v=0 --virtual-time-budget=20000 \
  --screenshot="$out/smoke.png" "http://localhost:$port/index.html" 2>"$out/chromium.log" || true
grep -o 'smoke: [^"]*' "$out/chromium.log" | head -3
grep -q 'smoke: ok' "$out/chromium.log"
