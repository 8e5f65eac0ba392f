#!/usr/bin/env bash
# Pictures of the game at fixed points, for comparing a change's pictures
# with the ones before it. Flies the level with the benchmark at a fixed
# step, so every run draws the same frames:
#   start.png            the first start screen
#   run-<z>.png          the ship reaching z (-100, -400, -800)
#   duck-<z>.png         the ducks, typed at z -900
#   won.png              the won screen at the end of the autopilot's flight
#   lost-<z>.png, lost.png  straight on at full speed, and the lost screen
#   switch-<keys>.png    the running frame with one switch on: the keys
#                        (F3 .. F11; F5 twice; F10 and 1 three times) pressed
#                        through the game's key handler at z -300, the
#                        picture four frames later
#   scripts/snapshots.sh OUTDIR [build-folder]
#   scripts/snapshots.sh --compare DIR_A DIR_B   pixels beyond 3 % per picture
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "${1:-}" = --compare ]; then
  status=0
  for a in "$2"/*.png; do
    b="$3/$(basename "$a")"
    if [ ! -f "$b" ]; then echo "$(basename "$a"): missing in $3"; status=1; continue; fi
    n=$(compare -metric AE -fuzz 3% "$a" "$b" null: 2>&1 || true)
    echo "$(basename "$a"): $n pixels beyond 3 %"
  done
  exit $status
fi

out=$(realpath -m "${1:?usage: scripts/snapshots.sh OUTDIR [build-folder]}")
build=$(realpath -m "${2:-build}")
mkdir -p "$out"
cmake --build "$build" -j"$(nproc)" --target talvix_bench >/dev/null
cd "$build/run"
step=0.0166666667
# The full picture, whatever this machine could hold: the scale pinned to 1
# (a build from before the render scale has no such option and always draws it).
scale=()
if grep -q -a -- --render-scale talvix_bench; then scale=(--render-scale 1); fi
switch_frames=200  # the ship passes z -300 at frame 190 of the fixed step
"$root/scripts/with-display.sh" ./talvix_bench "${scale[@]}" --fixed-step $step --floor-frames 0 --max-seconds 600 \
  --snapshot "start:$out/start.png" --snapshot "-100:$out/run-100.png" --snapshot "-400:$out/run-400.png" \
  --snapshot "-800:$out/run-800.png" --duck-at -900 --snapshot "-950:$out/duck-950.png" \
  --snapshot "-1200:$out/duck-1200.png" --snapshot "end:$out/won.png" >"$out/autopilot.txt" 2>&1 </dev/null
"$root/scripts/with-display.sh" ./talvix_bench "${scale[@]}" --fixed-step $step --floor-frames 0 --max-seconds 600 --straight-on \
  --no-duck --snapshot "-60:$out/lost-60.png" --snapshot "end:$out/lost.png" >"$out/straight.txt" 2>&1 </dev/null
for keys in F3 F4 F5 F5,F5 F6 F7 F8 F9 F10 F10,1,1,1 F11; do
  name=switch-${keys//,/}
  "$root/scripts/with-display.sh" ./talvix_bench "${scale[@]}" --fixed-step $step --floor-frames 0 --max-seconds 600 --no-duck \
    --key "-300:$keys" --snapshot "key+4:$out/$name.png" --max-frames "$switch_frames" \
    >"$out/$name.txt" 2>&1 </dev/null
  [ -f "$out/$name.png" ] || { echo "no picture for $keys: see $out/$name.txt" >&2; exit 1; }
done
grep -h '^== talvix_bench' "$out/autopilot.txt" "$out/straight.txt"
ls "$out"
