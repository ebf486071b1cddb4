#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The browser tests (tests/web): installs the toolchain and the test tools when missing, builds the
# stack (cached) and the game (tools/web/build.sh), then runs every game script and the touch tests
# in Debian's Chromium. Extra arguments go to tests/web/run.js (--only REGEX, --jobs N, --keep DIR).
#
# When the Emscripten toolchain cannot be installed (no root, no archive), the tests are skipped with
# a message and the script succeeds; every other failure fails it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
web="$root/tools/web"

if ! "$web/setup.sh"; then
  echo "web tests: SKIPPED: the Emscripten toolchain could not be installed (tools/web/setup.sh failed)" >&2
  exit 0
fi
for tool in chromium node npm; do
  command -v "$tool" >/dev/null || { echo "web tests: $tool is missing (tools/web/setup.sh installs it)" >&2; exit 1; }
done
page="$("$web/build.sh" | tail -1)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
exec node "$root/tests/web/run.js" --page "$page" "$@"
