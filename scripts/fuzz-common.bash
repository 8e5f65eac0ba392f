# Shared by the fuzzing scripts (sourced from the repository root with the
# script's arguments): [runs|Ns] [--release] [--build-only].
#   runs: number of inputs (default: the script's own $default_runs);
#   Ns: run for N seconds instead;
#   --release: build without AddressSanitizer and UndefinedBehaviorSanitizer,
#     optimised as the game is, so glibc's own heap checks see what the
#     decoders do to memory; otherwise the build carries both sanitizers.
#   --build-only: build the target (fuzz_build) and stop; the test command
#     builds every fuzz target before the tests, which then run them.
# Sets: limit (libFuzzer's run limit), clangxx, fuzz_flags (compile and link
# flags), variant ("" or "-release"), out (the build folder, build-fuzz/).
# A crash leaves the input that caused it in build-fuzz/ (crash-*).

limit=(-runs="${default_runs:?}")
variant=""
build_only=0
for arg in "$@"; do
  case "$arg" in
    --release) variant=-release ;;
    --build-only) build_only=1 ;;
    *[0-9]s) limit=(-max_total_time="${arg%s}") ;;
    ''|*[!0-9]*) echo "usage: $0 [runs|Ns] [--release] [--build-only]" >&2; exit 2 ;;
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

# fuzz_build OUTPUT SOURCE... [-- LINK_FLAGS...]: the fuzz target OUTPUT in
# build-fuzz/ from the sources, compiled only when it is missing or older than
# one of its sources or these scripts; stops the script after it with
# --build-only.
fuzz_build() {
  local target="$out/$1" sources=() link=() f stale=0
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do sources+=("$1"); shift; done
  [ $# -gt 0 ] && shift && link=("$@")
  [ -x "$target" ] || stale=1
  for f in "${sources[@]}" "$0" scripts/fuzz-common.bash; do
    [ "$f" -nt "$target" ] && stale=1
  done
  # A header the sources include changes the target too.
  if [ "$stale" = 0 ] && [ -n "$(find core config render -name '*.h' -newer "$target" -print -quit)" ]; then stale=1; fi
  if [ "$stale" = 1 ]; then
    "$clangxx" "${fuzz_flags[@]}" -I"$root" "${sources[@]}" ${link[@]+"${link[@]}"} -o "$target"
  fi
  [ "$build_only" = 0 ] || exit 0
}
