#!/usr/bin/env bash
# Fuzzes the config.cfg reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (needs clang and its runtime: Debian's clang-14
# and libclang-rt-14-dev).
#   scripts/fuzz-config.sh [runs|Ns] [--release] [--build-only]
# runs: number of inputs (default 3000000, about a minute and a half here);
# Ns: run for N seconds instead; --release: without the sanitizers.
# The target is built straight from the reader's sources into build-fuzz/.
# A crash leaves the input that caused it in build-fuzz/ (crash-*).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
default_runs=3000000
source scripts/fuzz-common.bash

fuzz_build "fuzz_config$variant" tests/fuzz/fuzz_config.cpp config/GameSettings.cpp core/Console.cpp \
  core/ConsoleQueue.cpp core/FileCheck.cpp -- -pthread

# A few well-formed files to start from; the fuzzer keeps what it learns in a
# fresh corpus each run, so runs do not depend on one another.
corpus=$(mktemp -d /tmp/talvix-fuzz-corpus-XXXXXX)
trap 'rm -rf "$corpus"' EXIT
printf 'Breite:800\nHoehe:600\nBildwiederholrate:60\nVollbild:false\n' >"$corpus/default"
printf 'Breite:1024\r\nHoehe:768\r\nBildwiederholrate:75\r\nVollbild:true\r\n' >"$corpus/crlf"
printf 'w: -12abc\nh:+7\nr:\t2147483647\nf:true' >"$corpus/edges"
printf 'w:1\nh:2\nr:3\nf:TRUE\n' >"$corpus/capital"

cd "$out"
./fuzz_config$variant "${limit[@]}" -dict="$root/tests/fuzz/config.dict" -max_len=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | grep -vE '^#[0-9]+.*(NEW|REDUCE|pulse)' || { echo "fuzz-config: FAILED" >&2; exit 1; }
