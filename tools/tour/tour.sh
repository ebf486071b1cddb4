#!/bin/sh
# SPDX-License-Identifier: MIT
# Screenshot tour: every screen and window at three window sizes in three languages, so the
# look can be judged without playing.
#
#   tools/tour/tour.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, build/tour)
#
# Each *.pws beside this file is one walk, run headless on fresh data; a walk that stops early
# (a screen still missing a button) is reported and the others go on. Writes
# OUT_DIR/<size>_<lang>/<walk>_<shot>.png and an index page OUT_DIR/index.html.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
out=${2:-$build/tour}
game=$(cd "$build" && pwd)/app/pomwick
[ -x "$game" ] || { echo "tour: no game at $game (build first)" >&2; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
failed=0
index="$out/index.html"
echo '<!doctype html><meta charset="utf-8"><title>Pomwick screenshot tour</title><body style="font-family:sans-serif">' > "$index"
for size in 720x1280 1080x1920 1280x720; do
  for lang in en ja th; do
    dir="$out/${size}_$lang"
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "<h2>$size $lang</h2>" >> "$index"
    for walk in "$here"/*.pws; do
      name=$(basename "$walk" .pws)
      work="$dir/$name"
      mkdir -p "$work"
      if ! (cd "$work" && "$game" --headless --fresh --data-dir "$work/data" --size "$size" --lang "$lang" \
            --script "$walk" > "$work/log.txt" 2>&1); then
        echo "tour: $size $lang $name stopped early: $(tail -2 "$work/log.txt" | tr '\n' ' ')" >&2
        failed=1
      fi
      for shot in "$work"/*.png; do
        [ -e "$shot" ] || continue
        mv "$shot" "$dir/${name}_$(basename "$shot")"
        echo "<img src=\"${size}_$lang/${name}_$(basename "$shot")\" height=\"360\" title=\"${name}_$(basename "$shot")\">" >> "$index"
      done
      rm -rf "$work/data"
    done
  done
done
python3 "$here/sheet.py" "$out"/*_* || failed=1
echo "tour: screenshots in $out (index.html, sheet.png per folder)"
exit $failed
