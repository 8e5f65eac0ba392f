#!/usr/bin/env bash
# Compares the frame of two versions of the game on this machine, in one run:
#   scripts/bench-compare.sh BASE [OTHER]
# BASE and OTHER are commits (anything git names); OTHER defaults to the
# working tree as it stands, uncommitted edits included. Each is built in a
# folder of its own under build-compare/ with the same build type and flags,
# each gets its own shader cache, warmed by one flight of its own, and then
# the two fly the benchmark alternately (A B, B A, A B, ...) for ROUNDS rounds,
# so a stall of the machine or a slow drift falls on both.
#
# Prints, per round and on average, the frame median, the update median, the
# draw submission median, the floor frame's median, the flat frame's median
# and the processor time per running frame (all threads; the last two where
# the build measures them), then OTHER - BASE and the spread (largest minus
# smallest) between the rounds of each build. A difference smaller than the
# spreads is noise. The processor time is the steadiest figure on a busy
# machine: other work delays a frame but does not add to its processor time.
#
#   ROUNDS=3         measured rounds after the warm-up
#   FRAMES=400       running frames per flight (the first running frame,
#                    which builds the shaders' variants, is not counted)
#   FLOOR_FRAMES=200 floor and flat frames per flight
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
build_type=${BUILD_TYPE:-RelWithDebInfo}
read -r -a extra_args <<<"${CMAKE_ARGS:-}"

scripts/install-deps.sh test >/dev/null
work="$root/build-compare"
mkdir -p "$work"

# prepare NAME REV: the sources of REV (or of the working tree when REV is
# empty) built into $work/NAME/build; prints the label.
prepare() {
  local name=$1 rev=$2 src
  local dir="$work/$name"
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

# fly NAME OUT: one flight of NAME's benchmark, its output in OUT.
fly() {
  local name=$1 out=$2
  (cd "$work/$name/build/run" &&
    MESA_SHADER_CACHE_DIR="$work/$name/shader-cache" \
      "$root/scripts/with-display.sh" ./talvix_bench --no-duck --max-frames "$frames" \
      --floor-frames "$floor_frames" >"$out" 2>&1 </dev/null) || { echo "$name: the benchmark failed, see $out" >&2; exit 1; }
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

echo "warm-up: one flight each (fills each build's shader cache)" >&2
fly a "$work/a/warm-up.txt"
fly b "$work/b/warm-up.txt"

figures=("frame" "game update" "draw submission" "floor frame" "flat frame" "processor time per frame")
short=("frame" "update" "draw" "floor" "flat" "cpu")
results="$work/results.txt"
: >"$results"
for r in $(seq 1 "$rounds"); do
  order="a b"
  [ $((r % 2)) -eq 0 ] && order="b a"
  for name in $order; do
    out="$work/$name/round-$r.txt"
    fly "$name" "$out"
    line="$name $r"
    for f in "${figures[@]}"; do line="$line $(figure "$out" "$f")"; done
    echo "$line" >>"$results"
  done
done

echo
echo "== bench-compare: A = $label_a, B = $label_b; $build_type, $frames running frames, $floor_frames floor/flat frames, $rounds rounds after a warm-up =="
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
