#!/usr/bin/env bash
# The Debian package: installs what packaging needs (dpkg-dev, whose
# dpkg-shlibdeps reads the dependencies off the libraries the game links, and
# file), builds the game into the build folder and makes
# talvix_<version>_<arch>.deb in the output folder (default: the build
# folder), replacing only an earlier package of the same name there. The
# package is whole or not made: without a dpkg-shlibdeps that runs, or with
# no dependencies in the result, cpack refuses (dist/package-check.cmake):
# there is no new .deb, the output folder is as it was and the exit code is 1.
# Every file in it carries the release date (CMakeLists.txt), so the same
# commit built in the same folder gives the same bytes.
#   scripts/package.sh [build-folder [output-folder]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath -m "${1:-build}")
out=$(realpath -m "${2:-$build}")
shift $(($# < 2 ? $# : 2))

scripts/install-deps.sh package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target talvix
mkdir -p "$out"
# cpack builds in a folder of its own inside the output folder; only a whole
# package leaves it, replacing the file of its own name and nothing else.
# Further arguments go to cpack (-D VARIABLE=VALUE).
staging=$(mktemp -d "$out/.talvix-package-XXXXXX")
trap 'rm -rf "$staging"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$staging" "$@"
made=("$staging"/talvix_*.deb)
[ "${#made[@]}" -eq 1 ] && [ -f "${made[0]}" ] || { echo "$0: cpack made no package" >&2; exit 1; }
deb=$out/$(basename "${made[0]}")
mv -f "${made[0]}" "$deb"
echo "$deb"
