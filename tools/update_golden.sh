#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Redraws the golden screen pictures in tests/golden/ from the current build (build/ by default).
# Look at the new pictures before committing them: they are what the tests hold the game to.
#   tools/update_golden.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target pomwick_app_tests
POMWICK_UPDATE_GOLDEN=1 POMWICK_RES="$PWD/$build/res" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  "$build/tests/pomwick_app_tests" --gtest_filter='GoldenScreensTest.*'
git status --short tests/golden
