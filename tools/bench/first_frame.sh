#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's start up to its first frame in a window, timed as whole processes beside a bare SDL
# program that opens a window of the same size and presents one frame (bench/tools/bare_first_frame),
# in turn (farm-bench --vs), on two cores, on an Xvfb server of its own (or $DISPLAY).
#
#   tools/bench/first_frame.sh [BUILD_DIR] [RUNS] [--software]     (default: build, 15)
#
# --software: the bare program asks for SDL's software renderer, as the game itself does where
# there is no graphics device (else SDL picks, GL through Mesa on such a system).
#
# The game plays bench/scripts/first_frame.pws (one frame, then it ends) on a data folder that
# already holds its font index, so the figure is a start as a player's second one is.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-15}"
bare_args="${3:-}"
game="${POMWICK_GAME:-$build/app/pomwick}"   # another build of the game to time, e.g. an older one
bare="$build/bench/bare_first_frame"
[[ -x "$game" && -x "$bare" ]] || { echo "build first: $game and $bare are needed" >&2; exit 2; }
export POMWICK_RES="$build/res"
unset SDL_VIDEODRIVER

server=""
if [[ -z "${DISPLAY:-}" ]]; then
    Xvfb -displayfd 1 -screen 0 1280x1400x24 -nolisten tcp >"/tmp/pomwick-first-frame-display.$$" 2>/dev/null &
    server=$!
    for _ in $(seq 50); do [[ -s "/tmp/pomwick-first-frame-display.$$" ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "/tmp/pomwick-first-frame-display.$$")"
    rm -f "/tmp/pomwick-first-frame-display.$$"
fi
data="$(mktemp -d /tmp/pomwick-first-frame.XXXXXX)"
cleanup() { rm -rf "$data"; [[ -n "$server" ]] && kill "$server" 2>/dev/null || true; }
trap cleanup EXIT

# The first start builds the font index; not timed.
"$game" --data-dir "$data" --script "$root/bench/scripts/first_frame.pws" >/dev/null
echo "load before: $(uptime)"
farm-bench -n "$runs" --pin 0,1 --timeout 600 --vs "$bare $bare_args" -- \
    "$game" --data-dir "$data" --script "$root/bench/scripts/first_frame.pws"
echo "load after: $(uptime)"
