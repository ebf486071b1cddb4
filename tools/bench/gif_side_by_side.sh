#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The GIF encoder beside ffmpeg and gifski on the same 40 frames of a real scene (the scene editor
# at 720 x 1280, recorded headless by the benchmark itself), all on two cores (taskset -c 0,1),
# then the whole-screen PNG and the recorder's save time (under Xvfb).
#
#   tools/bench/gif_side_by_side.sh [BUILD_DIR]     (default: build)
#
# Installs what it needs and CI does not: ffmpeg from Debian (apt-get, as root) and the npm package
# gifski (into a temporary folder). Prints a table; the work folder is kept and named at the end.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
bench="$build/bench/pomwick_bench"
game="$build/app/pomwick"
export POMWICK_RES="$build/res"
[[ -x "$bench" && -x "$game" ]] || { echo "build first: $bench and $game are needed" >&2; exit 2; }

if ! command -v ffmpeg >/dev/null; then
    echo "installing ffmpeg (Debian) ..."
    if [[ $(id -u) -ne 0 ]]; then echo "ffmpeg is missing and installing it needs root" >&2; exit 2; fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi
work="$(mktemp -d /tmp/pomwick-gif-bench.XXXXXX)"
echo "installing gifski (npm) into $work/npm ..."
npm install --silent --no-save --no-audit --no-fund --prefix "$work/npm" gifski >/dev/null
gifski="$work/npm/node_modules/gifski/bin/debian/gifski"
[[ -x "$gifski" ]] || { echo "the gifski package has no Linux binary at $gifski" >&2; exit 1; }

two=(taskset -c 0,1)
frames="$work/frames"
seconds() { python3 -c "import sys; print('%.3f' % (float(sys.argv[2]) - float(sys.argv[1])))" "$@"; }
now() { date +%s.%N; }

echo "our encoder: Google Benchmark, 40 frames in memory, 2 threads (it also writes the frames as PNG) ..."
POMWICK_BENCH_FRAMES_OUT="$frames" "${two[@]}" "$bench" --benchmark_filter='BM_GifEncode40Frames720x1280/threads:2' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=json >"$work/ours.json"
ours_ms=$(python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print('%.0f' % [b for b in d['benchmarks'] if b.get('aggregate_name')=='median'][0]['real_time'])" "$work/ours.json")
# The same encoder and setting on the same frames, from the files, for ffmpeg's quality filters.
"${two[@]}" "$game" gif encode --threads 2 --out "$work/ours.gif" "$frames"/*.png >/dev/null

echo "ffmpeg palettegen + paletteuse (bayer), 2 cores ..."
t0=$(now)
(cd "$frames" && "${two[@]}" ffmpeg -hide_banner -loglevel error -y -i %03d.png \
    -vf "split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer" "$work/ffmpeg.gif")
t1=$(now)
ffmpeg_s=$(seconds "$t0" "$t1")

echo "gifski (default quality, full size), 2 cores ..."
t0=$(now)
"${two[@]}" "$gifski" --quiet --fps 10 --width 720 --height 1280 -o "$work/gifski.gif" "$frames"/*.png
t1=$(now)
gifski_s=$(seconds "$t0" "$t1")

# SSIM and PSNR against the source frames, frame by frame, in RGB.
quality() {
    local gif="$1" filter="$2"
    ffmpeg -hide_banner -nostats -framerate 10 -i "$frames/%03d.png" -i "$gif" -lavfi \
        "[0:v]settb=1/10,setpts=N,format=rgb24[a];[1:v]settb=1/10,setpts=N,format=rgb24[b];[a][b]$filter" \
        -f null - 2>&1 | grep -o "$3[0-9.inf]*" | tail -1 | sed "s/$3//"
}
row() {
    local name="$1" gif="$2" time="$3"
    local size ssim psnr
    size=$(stat -c %s "$gif")
    ssim=$(quality "$gif" ssim "All:")
    psnr=$(quality "$gif" psnr "average:")
    printf "%-26s %10s %12s %10s %10s\n" "$name" "$size" "$time" "$ssim" "$psnr"
}
echo
printf "%-26s %10s %12s %10s %10s\n" "40 frames 720x1280" "bytes" "wall time" "SSIM" "PSNR dB"
row "pomwick (in memory)" "$work/ours.gif" "${ours_ms} ms"
row "ffmpeg palettegen/bayer" "$work/ffmpeg.gif" "${ffmpeg_s} s"
row "gifski 90" "$work/gifski.gif" "${gifski_s} s"
python3 -c "import sys; print('time ratio to ffmpeg: %.2fx (goal <= 0.4x)' % (float(sys.argv[1]) / 1000 / float(sys.argv[2])))" "$ours_ms" "$ffmpeg_s"

echo
echo "whole-screen PNG 1080x1920 and the recorder's save (under Xvfb when there is no display):"
run_bench() {
    if [[ -n "${DISPLAY:-}" ]]; then "${two[@]}" "$bench" "$@"
    else xvfb-run -a -s "-screen 0 1280x1400x24" "${two[@]}" "$bench" "$@"; fi
}
# A benchmark that cannot set up its work makes pomwick_bench exit 1 and name it: say so and stop.
if ! out=$(run_bench --benchmark_filter='Png|GifRecorder' --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true 2>&1); then
    echo "$out" | grep -E "ERROR OCCURRED|could not set up|^  BM_" >&2
    exit 1
fi
echo "$out" | grep -E "median|Benchmark"
echo
echo "frames and GIFs: $work"
