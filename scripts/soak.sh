#!/usr/bin/env bash
# Plays many games back to back in one process (talvix_soak) and fails on a GL
# error, on GL objects a finished game left behind, or on memory that keeps
# growing.
#   scripts/soak.sh [seconds] [--sanitize]
# seconds defaults to 600. Without --sanitize it builds talvix_soak in build/;
# with it, in build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer,
# and the run also fails on any sanitizer report, leaks at exit included.
# TALVIX_SOAK_BUILD_DIR overrides the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

seconds=600
sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    ''|*[!0-9]*) echo "usage: $0 [seconds] [--sanitize]" >&2; exit 2 ;;
    *) seconds=$arg ;;
  esac
done

# build/ keeps whatever it was configured with; build-asan/ is the soak's own.
cmake_args=()
if [ "$sanitize" = 1 ]; then
  build=${TALVIX_SOAK_BUILD_DIR:-build-asan}
  cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_SANITIZE=ON -DTALVIX_TESTS=OFF)
else
  build=${TALVIX_SOAK_BUILD_DIR:-build}
fi
cmake -S . -B "$build" ${cmake_args[@]+"${cmake_args[@]}"} >/dev/null
cmake --build "$build" -j"$(nproc)" --target talvix_soak >/dev/null

# A private copy of the run folder, so nothing the game or the soak could
# write lands in the build.
work=$(mktemp -d /tmp/talvix-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build"/run/. "$work"/
cd "$work"

export LIBGL_ALWAYS_SOFTWARE=1
if [ "$sanitize" = 1 ]; then
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fi
"$root"/scripts/with-display.sh ./talvix_soak --seconds "$seconds"
