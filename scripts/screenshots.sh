#!/usr/bin/env bash
# The README's pictures, made by the game itself: the benchmark's fixed-step
# flight (scripts/snapshots.sh) at 800 x 600, a few of its frames kept as
# small JPEGs in docs/:
#   start.jpg     the start screen
#   corridor.jpg  the corridor in flight, the meteor field ahead
#   ducks.jpg     the meteors turned into ducks
#   won.jpg       the won screen
#   scripts/screenshots.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "${1:-build}")

shots=$(mktemp -d /tmp/talvix-screenshots-XXXXXX)
trap 'rm -rf "$shots"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 scripts/snapshots.sh "$shots" "$build" >/dev/null

mkdir -p docs
keep() {  # keep SNAPSHOT NAME
  convert "$shots/$1.png" -strip -resize 640x480 -quality 82 -sampling-factor 4:2:0 -interlace Plane "docs/$2.jpg"
  echo "docs/$2.jpg $(identify -format '%wx%h' "docs/$2.jpg") $(stat -c %s "docs/$2.jpg") bytes"
}
keep start start
keep run-400 corridor
keep duck-950 ducks
keep won won
