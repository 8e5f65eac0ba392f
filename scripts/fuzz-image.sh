#!/usr/bin/env bash
# Fuzzes the texture decoder (render/ImageFile) with libFuzzer, under
# AddressSanitizer and UndefinedBehaviorSanitizer or, with --release, without
# them (needs clang-14, libclang-rt-14-dev, FreeImage and ImageMagick).
#   scripts/fuzz-image.sh [runs|Ns] [--release] [--build-only]
# runs: number of inputs (default 20000); Ns: run for N seconds instead.
# Starts from our own pictures: the asset generator's textures
# (FUZZ_IMAGE_SEEDS, default build/run/Textures) and a few small files of
# every layout the loader converts, made here with ImageMagick.
# A crash, a hang (10 s for one input) or an input that takes the process
# past 1 GB (a few hundred MB is the most seen, under the sanitizers) leaves
# that input in build-fuzz/ (crash-*, timeout-*, oom-*).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
default_runs=20000
source scripts/fuzz-common.bash

fuzz_build "fuzz_image$variant" tests/fuzz/fuzz_image.cpp render/ImageFile.cpp core/FileCheck.cpp \
  -- -lfreeimage

corpus=$(mktemp -d /tmp/talvix-fuzz-corpus-XXXXXX)
trap 'rm -rf "$corpus"' EXIT
seeds=${FUZZ_IMAGE_SEEDS:-build/run/Textures}
if [ -d "$seeds" ]; then
  cp "$seeds"/* "$corpus"/
else
  echo "fuzz-image: no generated textures in $seeds; starting from the small files only" >&2
fi
small() { convert -size 8x6 "$@"; }
small gradient:red-blue -quality 80 "$corpus/small.jpg"
small gradient:red-blue -interlace Plane "$corpus/progressive.jpg"
small gradient: -colorspace Gray "$corpus/grey.jpg"
small gradient:red-blue -colorspace CMYK "$corpus/cmyk.jpg"
small gradient:red-blue "PNG24:$corpus/rgb.png"
small gradient:red-blue -interlace PNG "PNG24:$corpus/interlaced.png"
small gradient:red-blue -alpha set -channel A -evaluate set 40% "PNG32:$corpus/rgba.png"
small gradient:red-blue -depth 16 "PNG48:$corpus/rgb48.png"
small gradient: -colorspace Gray -depth 16 "$corpus/grey16.png"
small gradient:red-blue -colors 5 "PNG8:$corpus/palette.png"
small gradient:red-blue "BMP3:$corpus/rgb.bmp"
small gradient:red-blue -colors 5 -compress RLE "BMP3:$corpus/rle8.bmp"
small gradient:red-blue -alpha set "BMP:$corpus/rgba.bmp"

cd "$out"
./fuzz_image$variant "${limit[@]}" -max_len=262144 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 "$corpus" 2>&1 |
  grep -vE '^#[0-9]+.*(NEW|REDUCE|pulse)|^INFO: ' || { echo "fuzz-image: FAILED" >&2; exit 1; }
