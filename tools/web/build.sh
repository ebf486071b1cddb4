#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game for the browser into build-web/ of the checkout.
#
#   tools/web/build.sh              the library stack (cached), then the game
#   tools/web/build.sh --stack      the library stack only
#
# Needs what tools/web/setup.sh installs. The stack is built from Debian 12's source packages into
# ${POMWICK_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/pomwick-web}: the first time takes a while
# (see tools/web/stack.sh), later runs reuse it. The game part is tools/web/game.sh, given the
# stack's prefix.
set -euo pipefail
web_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

prefix="$("$web_dir/stack.sh" | tail -1)"
echo "web: stack at $prefix" >&2
[ "${1:-}" = "--stack" ] && exit 0

if [ -x "$web_dir/game.sh" ]; then
  exec "$web_dir/game.sh" "$prefix"
fi
echo "web: tools/web/game.sh is missing: only the stack was built" >&2
exit 1
