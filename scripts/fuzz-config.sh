#!/usr/bin/env bash
# Fuzzes the config.cfg reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer (needs clang and its runtime: Debian's clang-14
# and libclang-rt-14-dev).
#   scripts/fuzz-config.sh [runs|Ns]
# runs: number of inputs (default 3000000, about a minute and a half here);
# Ns: run for N seconds instead.
# The target is built straight from the reader's sources into build-fuzz/.
# A crash leaves the input that caused it in build-fuzz/ (crash-*).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

limit=(-runs=3000000)
case "${1:-}" in
  '') ;;
  *[0-9]s) limit=(-max_total_time="${1%s}") ;;
  *[!0-9]*) echo "usage: $0 [runs|Ns]" >&2; exit 2 ;;
  *) limit=(-runs="$1") ;;
esac

clangxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$clangxx" ] || { echo "fuzz-config: clang++ not found (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 2; }

out=build-fuzz
mkdir -p "$out"
"$clangxx" -std=c++17 -g -O1 -Wall -Wextra -Wpedantic -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" tests/fuzz/fuzz_config.cpp config/GameSettings.cpp core/Console.cpp -o "$out/fuzz_config"

# A few well-formed files to start from; the fuzzer keeps what it learns in a
# fresh corpus each run, so runs do not depend on one another.
corpus=$(mktemp -d /tmp/talvix-fuzz-corpus-XXXXXX)
trap 'rm -rf "$corpus"' EXIT
printf 'Breite:800\nHoehe:600\nBildwiederholrate:60\nVollbild:false\n' >"$corpus/default"
printf 'Breite:1024\r\nHoehe:768\r\nBildwiederholrate:75\r\nVollbild:true\r\n' >"$corpus/crlf"
printf 'w: -12abc\nh:+7\nr:\t2147483647\nf:true' >"$corpus/edges"
printf 'w:1\nh:2\nr:3\nf:TRUE\n' >"$corpus/capital"

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$out"
./fuzz_config "${limit[@]}" -dict="$root/tests/fuzz/config.dict" -max_len=4096 \
  -print_final_stats=1 "$corpus" 2>&1 | grep -vE '^#[0-9]+.*(NEW|REDUCE|pulse)' || { echo "fuzz-config: FAILED" >&2; exit 1; }
