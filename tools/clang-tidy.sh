#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy (the checks in .clang-tidy) over the game's and the engine's sources, as the
# build compiles them (build/compile_commands.json); fails on any finding.
#   tools/clang-tidy.sh [BUILD_DIR] [FILE_REGEX]   default build/, every file of the game's folders
# A full run takes about six minutes of processor time on each of $JOBS threads (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
files=${2:-"^$PWD/(platform|core|catalogue|avatar|scene|storage|capture|help|app|tools/bake)/.*\\.cpp$"}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ] || [ -z "$runner" ]; then
  echo "clang-tidy.sh: clang-tidy is not installed (Debian: apt-get install clang-tidy)" >&2
  exit 1
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "clang-tidy.sh: no $build/compile_commands.json: configure the build first (README)" >&2
  exit 1
fi
# The browser backend is compiled only by Emscripten, so it has no compile command here.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
# The runner colours its output; the colour codes are taken out so the findings read in a log.
"$runner" -clang-tidy-binary "$tidy" -p "$build" -j "${JOBS:-4}" -quiet "$files" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$out" || true
if grep -qE "(warning|error): " "$out"; then
  grep -E -A3 "(warning|error): " "$out" | grep -v "^--$" >&2
  echo "clang-tidy.sh: $(grep -cE "(warning|error): " "$out") finding(s)" >&2
  exit 1
fi
echo "clang-tidy.sh: no findings"
