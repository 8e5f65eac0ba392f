#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the tests.
#
#   scripts/test.sh          every test (what CI runs): unit, real GL on an X
#                            display, end to end on the real binary, the
#                            sanitized game, the fuzzers, the installed game
#                            and the .deb
#   scripts/test.sh --fast   the everyday loop: the unit binary (the rules and
#                            their replays, no display), the layer checks, the
#                            format and lint checks of the files changed since
#                            main, and the GL tests in one process
#
# Starts its own Xvfb when no display is set (the end-to-end scripts each start
# their own, so they can run side by side). Asking for the tests
# (-DTALVIX_TESTS=ON) makes the configure fail when googletest is missing,
# rather than leave them out.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fast=0
case "${1:-}" in
  --fast) fast=1 ;;
  "") ;;
  *) echo "usage: $0 [--fast]" >&2; exit 2 ;;
esac

scripts/install-deps.sh test
export LIBGL_ALWAYS_SOFTWARE=1

if [ "$fast" = 1 ]; then
  start=$SECONDS
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_WERROR=ON -DTALVIX_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)" --target talvix_unit_tests talvix_gl_tests talvix_layer_checks
  echo "== built in $((SECONDS - start)) s"
  status=0
  step() {  # step NAME COMMAND...: runs one step, notes its time and verdict
    local name=$1 t=$SECONDS
    shift
    if "$@"; then echo "== $name: ok ($((SECONDS - t)) s)"; else echo "== $name: FAILED ($((SECONDS - t)) s)"; status=1; fi
  }
  # The unit binary needs no display: it must not find one.
  step "unit tests" bash -c 'cd build/run && env -u DISPLAY ../tests/talvix_unit_tests --gtest_brief=1'
  step "layers" bash scripts/check-layers.sh
  step "layers on bad trees" bash tests/layers/check_layers.sh "$root/scripts/check-layers.sh"
  step "format and lint" bash scripts/check-style.sh --changed
  step "GL tests" bash -c 'cd build/run && "$0"/scripts/with-display.sh ../tests/talvix_gl_tests --gtest_brief=1' "$root"
  echo "== fast tier: $((SECONDS - start)) s, $([ $status = 0 ] && echo passed || echo FAILED)"
  exit $status
fi

scripts/build.sh -DTALVIX_WERROR=ON -DTALVIX_TESTS=ON
# What the tests run besides the game: the game built with the sanitizers
# (build-asan/, for the soak and the bad-data table) and the fuzz targets
# (build-fuzz/), built here rather than inside a test's time limit.
source scripts/sanitized-build.bash
sanitized_build talvix talvix_soak
for target in config image; do
  for variant in "" --release; do scripts/fuzz-$target.sh --build-only $variant; done
done
scripts/with-display.sh ctest --test-dir build --output-on-failure -j2 </dev/null
