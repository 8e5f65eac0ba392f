#!/usr/bin/env bash
# Installs what building and playing need (apt-get, through sudo when not
# root), builds the game alone (no tests, no benchmark) and plays it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target talvix
cd build/run
exec ./talvix
