#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Serves the browser build on http://localhost:PORT/ (default 8000).
#
#   tools/web/serve.sh [PORT] [FOLDER]        FOLDER defaults to build-web/page (the game's page),
#                                             or build-web/ of the checkout
#
# The game uses threads, which need SharedArrayBuffer, which a browser gives only to a page that is
# cross-origin isolated: every answer carries Cross-Origin-Opener-Policy: same-origin and
# Cross-Origin-Embedder-Policy: require-corp. .wasm is served as application/wasm, which streaming
# compilation requires. Python's own http.server, no other packages; it listens on localhost only.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
port="${1:-8000}"
dir="${2:-}"
if [ -z "$dir" ]; then
  dir="$root/build-web"; [ -f "$dir/page/index.html" ] && dir="$dir/page"   # the game's page
fi
[ -d "$dir" ] || { echo "serve: $dir does not exist: build it first (tools/web/build.sh)" >&2; exit 1; }
exec python3 - "$port" "$dir" <<'PY'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm', '.js': 'text/javascript', '.mjs': 'text/javascript',
        '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream',
        '.pws': 'text/plain; charset=utf-8', '.html': 'text/html; charset=utf-8',
    }

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cross-Origin-Resource-Policy', 'same-origin')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

port, folder = int(sys.argv[1]), sys.argv[2]
server = http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder))
print(f'serving {folder} on http://localhost:{port}/', flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
