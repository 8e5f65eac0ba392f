#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the tests.
#
#   scripts/test.sh          every test (what CI runs): unit, real GL on an X
#                            display, end to end on the real binary, the
#                            sanitized game, the fuzzers, the installed game
#                            and the .deb
#   scripts/test.sh --fast   the everyday loop: the unit binary (the rules and
#                            their replays, no display; not the asset
#                            generator's determinism), the layer checks, the
#                            format and lint checks of the files changed since
#                            main, and the GL tests in one process, all side
#                            by side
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

# What only the full tier runs of the unit binary: the asset generator run
# twice over (seconds), which only a change to tools/ or to the list of asset
# files (core/AssetFiles.h) can break. The layer checker's own test runs in
# the fast tier only when the checker changed.
full_tier_only=Assets.GeneratorWritesTheListedFilesAlikeTwice

if [ "$fast" = 1 ]; then
  start=$SECONDS
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIX_WERROR=ON -DTALVIX_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)" --target talvix_unit_tests talvix_gl_tests talvix_layer_checks
  echo "== built in $((SECONDS - start)) s"
  # The steps run side by side, each into a log of its own; the logs and
  # verdicts follow in this order once all of them are done.
  logs=$(mktemp -d /tmp/talvix-fast-XXXXXX)
  trap 'rm -rf "$logs"' EXIT
  names=()
  step() {  # step NAME COMMAND...: starts one step, which notes its time and verdict
    local n=${#names[@]}
    names+=("$1")
    shift
    (
      t=$SECONDS
      if "$@" >"$logs/$n.log" 2>&1; then verdict=ok; else verdict=FAILED; fi
      echo "$verdict ($((SECONDS - t)) s)" >"$logs/$n.verdict"
    ) &
  }
  # The unit binary needs no display: it must not find one.
  step "unit tests" bash -c 'cd build/run && env -u DISPLAY ../tests/talvix_unit_tests --gtest_brief=1 --gtest_filter="-$0"' \
    "$full_tier_only"
  step "GL tests" bash -c 'cd build/run && "$0"/scripts/with-display.sh ../tests/talvix_gl_tests --gtest_brief=1' "$root"
  step "layers" bash scripts/check-layers.sh
  # The layer checker's own test (eighteen bad trees checked, about 10 s)
  # only when the checker or its test changed since main; the full tier
  # always runs it.
  base=$(git merge-base HEAD main 2>/dev/null || echo HEAD)
  if [ -n "$({ git diff --name-only "$base" -- scripts/check-layers.sh tests/layers
    git ls-files --others --exclude-standard -- tests/layers; })" ]; then
    step "layers on bad trees" bash tests/layers/check_layers.sh "$root/scripts/check-layers.sh"
  fi
  step "format and lint" bash scripts/check-style.sh --changed
  wait
  status=0
  for n in "${!names[@]}"; do
    cat "$logs/$n.log"
    verdict=$(cat "$logs/$n.verdict")
    echo "== ${names[$n]}: $verdict"
    [[ $verdict == ok* ]] || status=1
  done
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
