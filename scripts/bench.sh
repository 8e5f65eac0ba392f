#!/usr/bin/env bash
# The frame-rate benchmark: installs what is missing, builds talvix_bench
# (RelWithDebInfo, into build/ or the folder given), and flies the whole level
# at full speed with the autopilot in a visible 800 x 600 window (its own Xvfb
# when no display is set): the game as it plays, its scene's resolution
# steered to 60 fps, with meteor culling on, then off (F8); the full picture
# (the scale pinned to 1), whose median against the floor and the flat frame
# is the price of the look; then in windows of 1920 x 1080 and 1280 x 1024,
# steered, with 30 fps as their target; and the heads-up display's cost.
# Results go to
# <build>/bench-results/: the console output of each run, one CSV per run, and
# frametimes.png. The benchmark's targets that the measured flights missed
# are repeated as the last lines, so a summary of the run cannot leave them
# out. To compare a change with the commit before it, use
# scripts/bench-compare.sh.
#   scripts/bench.sh [build-folder]
#
# The software GL keeps the shader variants it compiles in a disk cache; the
# script gives the benchmark a cache of its own. A first run with that cache
# empty measures a cold start (every variant compiled while the game runs);
# a warm-up flight then fills it, and the two measured flights start warm, as
# every game after a player's first does.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/install-deps.sh test
build=$(realpath -m "${1:-build}")
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target talvix_bench talvix_cpu_jitter

# A private Xvfb (when no display is set) large enough for the largest window
# flown; on a display of one's own, a flight the screen cannot hold says so in
# its first line, and its figures are of the window it got.
export TALVIX_XVFB_SCREEN=1920x1200x24

out="$build/bench-results"
mkdir -p "$out"
export MESA_SHADER_CACHE_DIR="$out/shader-cache"
rm -rf "$MESA_SHADER_CACHE_DIR"
cd "$build/run"

run() {  # run NAME ARGS...: one benchmark run, its output kept in NAME.txt
  local name=$1
  shift
  echo "== $name: talvix_bench $*"
  "$root/scripts/with-display.sh" ./talvix_bench "$@" >"$out/$name.txt" 2>&1 </dev/null
}

# First the machine itself: how steadily it runs plain CPU work on one thread,
# and on as many threads as the game keeps busy. Stalls seen here show up in
# the frame times too, whatever the game does.
"$build/run/talvix_cpu_jitter" 1 10 | tee "$out/cpu-jitter.txt"
"$build/run/talvix_cpu_jitter" | tee -a "$out/cpu-jitter.txt"

run cold-start --max-frames 3 --floor-frames 0 --no-duck
grep -E "start-up|window and context|first running frame" "$out/cold-start.txt"
run warm-up --duck-at -10 --max-frames 150 --floor-frames 0
run culling-on --csv "$out/culling-on.csv"
sed -n '/^== talvix_bench/,$p' "$out/culling-on.txt"
run culling-off --culling-off --csv "$out/culling-off.csv"
sed -n '/^== talvix_bench/,$p' "$out/culling-off.txt"
run full-picture --render-scale 1 --csv "$out/full-picture.csv"
sed -n '/^== talvix_bench/,$p' "$out/full-picture.txt"

# The same flight in larger windows: the passes' fragments grow with the
# window, the draws and the game's work do not.
for window in 1920x1080 1280x1024; do
  run "window-$window" --window "$window" --fps-target 30 --csv "$out/window-$window.csv"
  sed -n '/^== talvix_bench/,$p' "$out/window-$window.txt"
done

# The heads-up display's cost: a held view (the ship standing at the start,
# the display's longest line on it) at the step an 800 x 600 window is
# steered to, the display over every other frame, each such frame weighed
# against its neighbours without it.
run hud --straight-on --no-duck --fixed-step 1e-9 --max-frames 1000 --floor-frames 0 --render-scale 0.5 \
  --hud-every-other
grep -E "heads-up display" "$out/hud.txt"

# Where a frame goes: the same flight once more with every pass waited for
# and timed on its own (its totals are not figures of record), at the full picture.
run pass-times --pass-times --floor-frames 100 --render-scale 1
sed -n '/pass by pass/,/^  fps/p' "$out/pass-times.txt" | sed '$d'

floor=$(awk '$1 == "floor" && $2 == "frame" { print $4 }' "$out/culling-on.txt")
gnuplot -e "on='$out/culling-on.csv'; off='$out/culling-off.csv'; floor=${floor:-0}; out='$out/frametimes.png'" \
  "$root/bench/frametimes.gp"
echo "plot: $out/frametimes.png"

# The still screens: the share of a core the game takes on the start screen
# and paused, where it waits for events between pictures.
"$root/scripts/with-display.sh" bash "$root/bench/still-screens.sh" "$build/run" | tee "$out/still-screens.txt" \
  || echo "still screens: not measured (see above)"

# The verdicts last: every target a measured flight of those named here missed.
# The held view's flight is there for the display alone: only its target counts.
verdict_runs=(culling-on culling-off full-picture window-1920x1080 window-1280x1024)
missed=$(cd "$out" && {
  grep -H 'MISSED' "${verdict_runs[@]/%/.txt}"
  grep -H 'heads-up display <=.*MISSED' hud.txt
} | sed "s|\.txt:| |" || true)
if [ -n "$missed" ]; then
  echo "targets MISSED:"
  echo "$missed"
else
  echo "targets: all met"
fi
