#!/usr/bin/env bash
# Compares the frame of two versions of the game on this machine, in one run,
# flying the same frames in both:
#   scripts/bench-compare.sh BASE [OTHER]
# BASE and OTHER are commits (anything git names); OTHER defaults to the
# working tree as it stands, uncommitted edits included. Each is built in a
# folder of its own under build-compare/ with the same build type and flags,
# each gets its own shader cache, warmed by one flight of its own, and then
# the two fly the benchmark alternately (A B, B A, A B, ...) for ROUNDS rounds,
# so a stall of the machine or a slow drift falls on both.
#
# The same frames: no pilot flies a measured flight (its processor time would
# compete with the rasteriser's threads, and two builds' pilots need not take
# the same way), and every flight is told a fixed step, so the frames depend
# only on the keys and the rules. Two kinds of flight:
#   replay  B's autopilot flies once at the fixed step STEP, its keys recorded
#           by frame (its warm-up); then both builds replay those keys. The
#           flight dodges through the field as the benchmark's does. Both
#           builds' talvix_bench must know --replay-keys.
#   held    no keys but Space and Up to top speed, and a step of a
#           nanosecond: the ship holds the view down the corridor from the
#           start line, every frame the same picture, running (not paused: a
#           paused game waits for the display's refresh between pictures,
#           which would hold any frame faster than 1/60 s at 16.7 ms). Any
#           build's talvix_bench flies it.
# MODE=auto (the default) replays where both builds can and holds the view
# otherwise, saying so. Every flight's frames are checked against the first
# of its kind, frame by frame (game state, ship position, lives, speed, the
# number of frames and how the flight ended); when the two builds' rules
# make them differ (the replayed keys steer one into a rock, or end its game
# elsewhere) the script says where, and replay falls back to the held view;
# frames that still differ are not compared (exit code 1).
#
# Prints, per round and on average, the frame median (wall time), the update
# median, the draw submission median, the floor frame's median, the flat
# frame's median and the processor time per running frame (all threads; the
# last two where the build measures them), then OTHER - BASE and the spread
# (largest minus smallest) between the rounds of each build. A difference
# smaller than the spreads is noise. The processor time is the steadiest
# figure on a busy machine: other work delays a frame but does not add to
# its processor time.
#
#   ROUNDS=3         measured rounds after the warm-up
#   FRAMES=400       frames per flight, the start screen's first (the first
#                    running frame, which builds the shaders' variants, is
#                    not counted in the figures)
#   FLOOR_FRAMES=200 floor and flat frames per flight
#   MODE=auto        auto, replay or held (see above)
#   STEP=0.016666666666666666  the replayed flight's fixed step, seconds: one
#                    of the game's steps a frame (0.0166667 is two)
#   WINDOW=WxH       both flights in a window of that size (both builds'
#                    talvix_bench must know --window); config.cfg's otherwise
#   BUILD_TYPE=RelWithDebInfo  as scripts/build.sh and scripts/bench.sh build
#   CMAKE_ARGS=...   extra configure arguments for both builds
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base=${1:?usage: scripts/bench-compare.sh BASE [OTHER]}
other=${2:-}
rounds=${ROUNDS:-3}
frames=${FRAMES:-400}
floor_frames=${FLOOR_FRAMES:-200}
mode=${MODE:-auto}
step=${STEP:-0.016666666666666666}
window=${WINDOW:-}
build_type=${BUILD_TYPE:-RelWithDebInfo}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"
case "$mode" in auto | replay | held) ;; *) echo "MODE is auto, replay or held, not $mode" >&2; exit 2 ;; esac

scripts/install-deps.sh test >/dev/null
work="$root/build-compare"
mkdir -p "$work"
# A window of up to 1920 x 1080 fits the private Xvfb (when no display is set).
export TALVIX_XVFB_SCREEN=${TALVIX_XVFB_SCREEN:-1920x1200x24}

# prepare NAME REV: the sources of REV (or of the working tree when REV is
# empty) built into $work/NAME/build; prints the label.
prepare() {
  local name=$1 rev=$2 src
  local dir="$work/$name"
  mkdir -p "$dir"
  if [ -z "$rev" ]; then
    src=$root
  else
    git rev-parse --verify --quiet "$rev^{commit}" >/dev/null || { echo "not a commit: $rev" >&2; exit 2; }
    src="$dir/src"
    rm -rf "$src"
    mkdir -p "$src"
    git archive "$rev" | tar -x -C "$src"
  fi
  echo "building $name ($( [ -z "$rev" ] && echo "working tree" || git rev-parse --short "$rev")) ..." >&2
  # A folder built from other sources (the working tree, or another commit)
  # starts afresh: a commit's files carry its date, so a build would take an
  # older file for unchanged and keep what the other sources made.
  local from
  from=$([ -z "$rev" ] && echo "working tree" || git rev-parse "$rev^{commit}")
  if [ "$(cat "$dir/built-from" 2>/dev/null)" != "$from" ]; then
    rm -rf "$dir/build"
  fi
  echo "$from" >"$dir/built-from"
  cmake -S "$src" -B "$dir/build" -DCMAKE_BUILD_TYPE="$build_type" -DTALVIX_TESTS=OFF "${extra_args[@]}" >/dev/null
  cmake --build "$dir/build" -j"$(nproc)" --target talvix_bench >/dev/null
}

# knows NAME OPTION: NAME's talvix_bench takes OPTION. Its usage lists every
# option it knows (asked with --help, which an older one refuses with the
# same list, before it opens a window).
knows() {
  local usage
  usage=$(cd "$work/$1/build/run" && { ./talvix_bench --help 2>&1 || true; })
  grep -q -- "$2" <<<"$usage"
}

# fly NAME OUT ARGS...: one flight of NAME's benchmark, its output in OUT.txt
# and its frames in OUT.csv. Both draw the full picture: a build that steers
# its scene's resolution has it pinned to 1 (one from before the render scale
# always draws it), so the two draw the same pixels whatever the machine.
fly() {
  local name=$1 out=$2 scale=()
  shift 2
  if knows "$name" --render-scale; then scale=(--render-scale 1); fi
  (cd "$work/$name/build/run" &&
    MESA_SHADER_CACHE_DIR="$work/$name/shader-cache" \
      "$root/scripts/with-display.sh" ./talvix_bench --max-frames "$frames" --floor-frames "$floor_frames" \
      --csv "$out.csv" ${window:+--window "$window"} "${scale[@]}" "$@" >"$out.txt" 2>&1 </dev/null) ||
    { echo "$name: the benchmark failed, see $out.txt" >&2; exit 1; }
}

# The flight of each kind, as arguments for talvix_bench.
keys="$work/keys.log"
replay_args=(--replay-keys "$keys")
held_args=(--straight-on --no-duck --fixed-step 1e-9)

# parting REF OUT: where the flight in OUT.txt/.csv parts from the one in
# REF.txt/.csv, in one line; nothing when they are the same frames (see
# bench/flights-part.awk).
parting() {
  awk -f "$root/bench/flights-part.awk" "$1.txt" "$1.csv" "$2.txt" "$2.csv"
}

# figure FILE LABEL: from the line that starts with LABEL, the figure after
# "median", else its first number; "-" when there is no such line.
figure() {
  awk -v label="$2" '
    { line = $0; sub(/^ +/, "", line) }
    index(line, label " ") == 1 && !found {
      for (i = 1; i <= NF; ++i) if ($i == "median") { print $(i + 1); found = 1; exit }
      for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) { print $i; found = 1; exit }
    }
    END { if (!found) print "-" }' "$1"
}

label_a=$(git rev-parse --short "$base")
label_b=${other:+$(git rev-parse --short "$other")}
label_b=${label_b:-"working tree"}
prepare a "$base"
prepare b "$other"
rm -rf "$work/a/shader-cache" "$work/b/shader-cache"

if [ -n "$window" ]; then
  for name in a b; do
    knows "$name" --window || { echo "$name: its talvix_bench has no --window: unset WINDOW to compare config.cfg's size" >&2; exit 2; }
  done
fi
if [ "$mode" != held ]; then
  for name in a b; do
    if ! knows "$name" --replay-keys; then
      label=$([ "$name" = a ] && echo "A ($label_a)" || echo "B ($label_b)")
      [ "$mode" = replay ] && { echo "$label: its talvix_bench cannot replay keys (no --replay-keys)" >&2; exit 2; }
      echo "$label: its talvix_bench cannot replay keys (no --replay-keys); both builds fly the held view instead"
      mode=held
      break
    fi
  done
fi

# Warm-ups, one flight each (they fill each build's shader cache); for a
# replay, B's is flown by its autopilot and recorded, and A's replays it.
if [ "$mode" != held ]; then
  echo "warm-up: B's autopilot at a fixed step of $step s, its keys recorded; A replays them" >&2
  fly b "$work/b/warm-up" --no-duck --fixed-step "$step" --record-keys "$keys"
  fly a "$work/a/warm-up" "${replay_args[@]}"
  reference="$work/b/warm-up"
  parted=$(parting "$reference" "$work/a/warm-up")
  if [ -n "$parted" ]; then
    echo "A ($label_a) replaying B's keys flies other frames than B: $parted."
    echo "The two builds' rules differ; comparing their replays would compare different frames. Both fly the held view instead."
    mode=held
  fi
fi
if [ "$mode" = held ]; then
  echo "warm-up: the held view, each build" >&2
  fly a "$work/a/warm-up" "${held_args[@]}"
  fly b "$work/b/warm-up" "${held_args[@]}"
  reference="$work/a/warm-up"
  parted=$(parting "$reference" "$work/b/warm-up")
  if [ -n "$parted" ]; then
    echo "B ($label_b) holds another view than A ($label_a): $parted."
    echo "The two builds' rules differ even in the held view: not compared."
    exit 1
  fi
  flight_args=("${held_args[@]}")
  flights="the held view from the start line (no pilot; Space, Up to top speed, a step of 1e-9 s)"
else
  flight_args=("${replay_args[@]}")
  flights="B's autopilot keys at a fixed step of $step s, replayed by both (no pilot flies)"
fi

figures=("frame" "game update" "draw submission" "floor frame" "flat frame" "processor time per frame")
short=("frame" "update" "draw" "floor" "flat" "cpu")
results="$work/results.txt"
: >"$results"
for r in $(seq 1 "$rounds"); do
  order="a b"
  [ $((r % 2)) -eq 0 ] && order="b a"
  for name in $order; do
    out="$work/$name/round-$r"
    fly "$name" "$out" "${flight_args[@]}"
    parted=$(parting "$reference" "$out")
    if [ -n "$parted" ]; then
      echo "round $r, $name: the flight parts from the first of its kind at $parted: not compared." >&2
      exit 1
    fi
    line="$name $r"
    for f in "${figures[@]}"; do line="$line $(figure "$out.txt" "$f")"; done
    echo "$line" >>"$results"
  done
done

echo
echo "== bench-compare: A = $label_a, B = $label_b; $build_type, $frames frames${window:+ in a $window window}, $floor_frames floor/flat frames, $rounds rounds after a warm-up =="
echo "flights: $flights; the same frames in both, checked frame by frame"
awk -v la="$label_a" -v lb="$label_b" -v names="${short[*]}" '
  BEGIN { n = split(names, col, " ") }
  {
    b = $1; r = $2; rounds[r] = 1
    for (i = 1; i <= n; ++i) {
      v = $(i + 2); val[b, r, i] = v
      if (v != "-") { sum[b, i] += v; cnt[b, i]++
        if (!((b, i) in lo) || v < lo[b, i]) lo[b, i] = v
        if (!((b, i) in hi) || v > hi[b, i]) hi[b, i] = v }
    }
  }
  END {
    printf "%-14s", "median ms"
    for (i = 1; i <= n; ++i) printf " %9s", col[i]
    printf "\n"
    for (r = 1; r in rounds; ++r)
      for (k = 1; k <= 2; ++k) {
        b = k == 1 ? "a" : "b"
        printf "%-14s", "round " r " " toupper(b)
        for (i = 1; i <= n; ++i) printf " %9s", val[b, r, i]
        printf "\n"
      }
    for (k = 1; k <= 2; ++k) {
      b = k == 1 ? "a" : "b"
      printf "%-14s", "mean " toupper(b)
      for (i = 1; i <= n; ++i) printf " %9s", cnt[b, i] ? sprintf("%.3f", sum[b, i] / cnt[b, i]) : "-"
      printf "\n"
    }
    printf "%-14s", "B - A"
    for (i = 1; i <= n; ++i)
      if (cnt["a", i] && cnt["b", i]) {
        d = sum["b", i] / cnt["b", i] - sum["a", i] / cnt["a", i]
        printf " %+9.3f", d
      } else printf " %9s", "-"
    printf "\n"
    printf "%-14s", "B / A"
    for (i = 1; i <= n; ++i)
      if (cnt["a", i] && cnt["b", i] && sum["a", i] > 0)
        printf " %9.3f", (sum["b", i] / cnt["b", i]) / (sum["a", i] / cnt["a", i])
      else printf " %9s", "-"
    printf "\n"
    for (k = 1; k <= 2; ++k) {
      b = k == 1 ? "a" : "b"
      printf "%-14s", "spread " toupper(b)
      for (i = 1; i <= n; ++i) printf " %9s", cnt[b, i] ? sprintf("%.3f", hi[b, i] - lo[b, i]) : "-"
      printf "\n"
    }
  }' "$results"
echo "(A: $label_a, B: $label_b; each round's output in build-compare/{a,b}/round-N.txt)"
