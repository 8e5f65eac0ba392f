# Shared by the fuzzing scripts (sourced from the repository root with the
# script's arguments): [runs|Ns] [--release].
#   runs: number of inputs (default: the script's own $default_runs);
#   Ns: run for N seconds instead;
#   --release: build without AddressSanitizer and UndefinedBehaviorSanitizer,
#     optimised as the game is, so glibc's own heap checks see what the
#     decoders do to memory; otherwise the build carries both sanitizers.
# Sets: limit (libFuzzer's run limit), clangxx, fuzz_flags (compile and link
# flags), variant ("" or "-release"), out (the build folder, build-fuzz/).
# A crash leaves the input that caused it in build-fuzz/ (crash-*).

limit=(-runs="${default_runs:?}")
variant=""
for arg in "$@"; do
  case "$arg" in
    --release) variant=-release ;;
    *[0-9]s) limit=(-max_total_time="${arg%s}") ;;
    ''|*[!0-9]*) echo "usage: $0 [runs|Ns] [--release]" >&2; exit 2 ;;
    *) limit=(-runs="$arg") ;;
  esac
done

clangxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$clangxx" ] || { echo "$0: clang++ not found (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 2; }

if [ -n "$variant" ]; then
  fuzz_flags=(-std=c++17 -g -O2 -Wall -Wextra -Wpedantic -fsanitize=fuzzer)
else
  fuzz_flags=(-std=c++17 -g -O1 -Wall -Wextra -Wpedantic -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  export ASAN_OPTIONS=detect_leaks=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi

out=build-fuzz
mkdir -p "$out"
