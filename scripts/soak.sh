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

# build/ keeps whatever it was configured with; build-asan/ is the sanitized one.
source scripts/sanitized-build.bash
if [ "$sanitize" = 1 ]; then
  sanitized_build talvix_soak
else
  build=${TALVIX_SOAK_BUILD_DIR:-build}
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" -j"$(nproc)" --target talvix_soak >/dev/null
fi

# A private copy of the run folder, so nothing the game or the soak could
# write lands in the build.
work=$(mktemp -d /tmp/talvix-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
cp -r "$build"/run/. "$work"/
cd "$work"

export LIBGL_ALWAYS_SOFTWARE=1
if [ "$sanitize" = 1 ]; then sanitized_options; fi
"$root"/scripts/with-display.sh ./talvix_soak --seconds "$seconds"
