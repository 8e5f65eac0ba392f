#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test (unit, real GL on an X display, end to end on the real binary).
# Starts its own Xvfb when no display is set. Asking for the tests
# (-DTALVIX_TESTS=ON) makes the configure fail when googletest is missing,
# rather than leave them out.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh -DTALVIX_WERROR=ON -DTALVIX_TESTS=ON
export LIBGL_ALWAYS_SOFTWARE=1
scripts/with-display.sh ctest --test-dir build --output-on-failure -j2 </dev/null
