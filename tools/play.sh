#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds and starts the game (a window; without a display, a short
# headless run that saves pictures of each screen). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup/install.sh
# Ninja for a new build folder; one configured before keeps its generator (CMake refuses a change).
generator=(-G Ninja)
[ -f build/CMakeCache.txt ] && generator=()
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target pomwick
# The game itself refuses to run unseen; this set-up command asks for the headless run by name
# where no window can open, as it promises.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  set -- --headless "$@"
fi
exec ./build/app/pomwick "$@"
