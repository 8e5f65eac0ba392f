#!/usr/bin/env bash
# The check that two benchmark flights are the same frames, before
# scripts/bench-compare.sh compares their figures: a table of flights that
# part (a ship position, lives, the end of the game) and of flights that do
# not (a build whose CSV has fewer columns, in another order; floor and flat
# frames, which are not the flight's).
#   tests/bench/flights_part.sh bench/flights-part.awk
set -uo pipefail
awk_file=${1:?usage: $0 <bench/flights-part.awk>}
dir=$(mktemp -d /tmp/talvix-flights-part-XXXXXX)
trap 'rm -rf "$dir"' EXIT
failures=0

# flight NAME END ROWS...: NAME.txt with the first line of figures ending in
# END, and NAME.csv with the new header and the rows given.
header="frame,phase,start_s,total_ms,update_ms,draw_ms,swap_ms,poll_ms,pilot_ms,pilot_cpu_ms,duck,meteors_drawn,ship_x,ship_y,ship_z,lives,forward_speed"
flight() {
  local name=$1 end=$2
  shift 2
  printf 'Status: Using GLEW 2.2.0\n\n== talvix_bench: 800x600, 4 samples, culling on, keys replayed from /k/won, no duck, %s ==\n  frame  median 1\n' \
    "$end" >"$dir/$name.txt"
  { echo "$header"; printf '%s\n' "$@"; } >"$dir/$name.csv"
}
row() { # row FRAME PHASE X Y Z LIVES SPEED [TOTAL_MS]
  echo "$1,$2,0.1,${8:-40.0},0.03,12.0,25.0,0.02,0.0,0.0,0,91,$3,$4,$5,$6,$7"
}
fixed="stopped after 4 frames (fixed step: timing figures are not the game's)"

flight first "$fixed" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00)" "$(row 1 running 0.000 -1.000 -6.667 4 -1.10)" \
  "$(row 2 running 0.533 -1.000 -8.333 4 -1.20)" "$(row 3 running 1.067 -1.000 -10.000 4 -1.30)" \
  "0,floor,9.0,8.0,0,0,0,0,0,0,0,0,0,0,0,0,0"
# The same frames at other speeds, and floor and flat frames of their own.
flight same "$fixed" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00 99)" "$(row 1 running 0.000 -1.000 -6.667 4 -1.10 77)" \
  "$(row 2 running 0.533 -1.000 -8.333 4 -1.20)" "$(row 3 running 1.067 -1.000 -10.000 4 -1.30)" \
  "0,floor,9.0,8.0,0,0,0,0,0,0,0,0,0,0,0,0,0" "1,flat,9.0,8.0,0,0,0,0,0,0,0,0,0,0,0,0,0"
flight steered "$fixed" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00)" "$(row 1 running 0.000 -1.000 -6.667 4 -1.10)" \
  "$(row 2 running 0.000 -1.533 -8.333 4 -1.20)" "$(row 3 running 0.000 -2.067 -10.000 4 -1.30)"
flight hit "$fixed" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00)" "$(row 1 running 0.000 -1.000 -6.667 4 -1.10)" \
  "$(row 2 running 0.533 -1.000 -8.333 4 -1.20)" "$(row 3 running 1.067 -1.000 -10.000 3 -0.80)"
flight lost "lost (fixed step: timing figures are not the game's)" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00)" \
  "$(row 1 running 0.000 -1.000 -6.667 4 -1.10)" "$(row 2 running 0.533 -1.000 -8.333 4 -1.20)"
flight won "won (fixed step: timing figures are not the game's)" "$(row 0 start 0.000 -1.000 -5.000 4 -1.00)" \
  "$(row 1 running 0.000 -1.000 -6.667 4 -1.10)" "$(row 2 running 0.533 -1.000 -8.333 4 -1.20)" \
  "$(row 3 running 1.067 -1.000 -10.000 4 -1.30)"
# An older build's file: no ship x or y, the columns in its own order.
old_header="frame,phase,start_s,total_ms,update_ms,draw_ms,swap_ms,poll_ms,pilot_ms,duck,meteors_drawn,ship_z,lives,forward_speed"
old() { # old NAME Z3: four frames, the last at z Z3
  cp "$dir/first.txt" "$dir/$1.txt"
  printf '%s\n' "$old_header" "0,start,0.1,40,0,0,0,0,0,0,91,-5.000,4,-1.00" "1,running,0.1,40,0,0,0,0,0,0,91,-6.667,4,-1.10" \
    "2,running,0.1,40,0,0,0,0,0,0,91,-8.333,4,-1.20" "3,running,0.1,40,0,0,0,0,0,0,91,$2,4,-1.30" >"$dir/$1.csv"
}
old old-same -10.000
old old-further -11.667

# other flight | what the check says against "first" (empty: the same frames)
cases=(
  "same|"
  "steered|frame 2: ship_x 0.000 where the first flight had 0.533"
  "hit|frame 3: lives 3 where the first flight had 4"
  "lost|3 frames, lost, where the first flight had 4 frames, stopped after 4 frames"
  "won|4 frames, won, where the first flight had 4 frames, stopped after 4 frames"
  "old-same|"
  "old-further|frame 3: ship_z -11.667 where the first flight had -10.000"
)
for c in "${cases[@]}"; do
  name=${c%%|*}
  want=${c#*|}
  got=$(awk -f "$awk_file" "$dir/first.txt" "$dir/first.csv" "$dir/$name.txt" "$dir/$name.csv")
  if [ "$got" != "$want" ]; then
    echo "FAIL: $name: got \"$got\", want \"$want\""
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "flights part where they should: ${#cases[@]} cases"
exit $((failures > 0))
