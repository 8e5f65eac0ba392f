#!/usr/bin/env bash
# Installs what building and playing need (apt-get, through sudo when not
# root), builds the game (and with it everything `cmake --install build`
# puts in place; no tests, no benchmark) and plays it.
#   scripts/play.sh [--build-only]
# TALVIX_BUILD_DIR names another build folder than build/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALVIX_BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target talvix
[ "${1:-}" = --build-only ] && exit 0
cd "$build/run"
exec ./talvix
