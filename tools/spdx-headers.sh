#!/bin/bash
# SPDX-License-Identifier: MIT
# Puts "SPDX-License-Identifier: MIT" at the top of the game's own source files, in each file
# type's comment style (after a #! line or an XML declaration). Running it again changes nothing.
# Third-party files (any third_party/ folder), the browser stack's recipes, files without comments (JSON, pictures) and the
# licence texts themselves are left alone.
# usage: tools/spdx-headers.sh [--check] [FILE...]   (no FILE: every file git tracks)
#   --check: change nothing, list the files that lack the line, fail if any does.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
tag='SPDX-License-Identifier: MIT'

# The comment line for a file, or nothing when the file takes none.
comment_for() {
  local f=$1 base
  base=$(basename "$f")
  case "$f" in
    */third_party/*|third_party/*) return ;;
    # The browser stack's recipes key its cache by their text: a line added would rebuild it.
    tools/web/stack/*) return ;;
  esac
  case "$base" in
    LICENSE|COPYING|changelog|copyright|*.json|*.webmanifest|*.png|*.jpg|*.gif|*.ogg|*.wav|*.ttf|*.otf|*.sf2|*.gz) return ;;
    CMakeLists.txt|*.cmake|*.sh|*.py|*.pws|*.yml|*.yaml|*.toml|*.desktop|*.desktop.in|*.txt|.gitignore|run) echo "# $tag" ;;
    *.cpp|*.cc|*.c|*.h|*.hpp|*.js|*.mjs|*.ts|*.css) echo "// $tag" ;;
    *.xml|*.xml.in|*.svg|*.html|*.md) echo "<!-- $tag -->" ;;
    *.[1-9]) echo ".\\\" $tag" ;;
  esac
}

add_header() {
  local f=$1 line=$2 first tmp
  first=$(head -n 1 "$f")
  tmp=$(mktemp "$f.spdx.XXXXXX")
  if [[ "$first" == '#!'* || "$first" == '<?xml'* ]]; then
    { printf '%s\n' "$first"; printf '%s\n' "$line"; tail -n +2 "$f"; } > "$tmp"
  else
    { printf '%s\n' "$line"; cat "$f"; } > "$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv "$tmp" "$f"
}

if [ $# -eq 0 ]; then mapfile -t files < <(git ls-files); else files=("$@"); fi
missing=0
for f in "${files[@]}"; do
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  line=$(comment_for "$f")
  [ -n "$line" ] || continue
  grep -Iq . "$f" 2>/dev/null || continue              # binary or empty
  head -n 5 "$f" | grep -q 'SPDX-License-Identifier' && continue
  if [ $check = 1 ]; then echo "$f"; missing=1; else add_header "$f" "$line"; fi
done
exit $missing
