#!/usr/bin/env bash
# The bad-data table (tests/e2e/bad_data.sh) on the game built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/: every row
# also fails on a sanitizer report, leaks at exit included. Needs an X
# display (scripts/with-display.sh provides one).
#   scripts/bad-data.sh [regex]   only the rows whose file/writer matches
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitized-build.bash
sanitized_build talvix
sanitized_options
export TALVIX_BIN=$PWD/$build/run/talvix
[ $# -gt 0 ] && export BAD_DATA_ONLY=$1
exec bash tests/e2e/bad_data.sh "$build/run"
