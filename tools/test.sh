#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test (unit tests and headless game scripts).
#   tools/test.sh              release build in build/
#   tools/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup/install.sh
build=build
# Warnings are errors in both builds, as CI runs them.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOMWICK_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DPOMWICK_SANITIZE=ON -DPOMWICK_BENCH=OFF -DPOMWICK_WERROR=ON)
  # Full stacks for every allocation: the leak suppressions name frames inside system libraries,
  # which have no frame pointers for the fast unwinder to follow.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Only the system libraries' own one-time loads are suppressed (see the file).
  export LSAN_OPTIONS=suppressions=$PWD/tools/setup/lsan.supp:print_suppressions=0
fi
jobs=$(nproc)
# Ninja for a new build folder; one configured before keeps its generator (CMake refuses a change).
generator=(-G Ninja)
[ -f "$build/CMakeCache.txt" ] && generator=()
cmake -S . -B "$build" "${generator[@]}" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
