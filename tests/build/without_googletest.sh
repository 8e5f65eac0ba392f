#!/usr/bin/env bash
# The README's plain build on a machine with only the play command's
# packages: googletest made unfindable, the configure leaves the tests out
# with one message and the build gives a game; asking for the tests
# (-DTALVIX_TESTS=ON, as the test command does) fails the configure instead.
#   without_googletest.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "${1:?usage: $0 <source folder>}")
work=$(mktemp -d /tmp/talvix-plain-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
no_gtest=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON

cmake -S "$source_dir" -B "$work/required" $no_gtest -DTALVIX_TESTS=ON >"$work/required.txt" 2>&1 \
  && fail "-DTALVIX_TESTS=ON configured without googletest"
grep -q 'GTest' "$work/required.txt" || { cat "$work/required.txt"; fail "the failed configure does not name GTest"; }

cmake -S "$source_dir" -B "$work/build" $no_gtest >"$work/configure.txt" 2>&1 \
  || { cat "$work/configure.txt"; fail "configure failed without googletest"; }
mentions=$(grep -ci 'googletest\|gtest' "$work/configure.txt")
[ "$mentions" -eq 1 ] || { cat "$work/configure.txt"; fail "$mentions configure lines on googletest, expected one"; }
grep -q 'tests are left out' "$work/configure.txt" || fail "the configure does not say the tests are left out"
[ ! -e "$work/build/tests" ] || fail "the tests were configured all the same"

cmake --build "$work/build" -j2 >"$work/build.txt" 2>&1 || { tail -n 40 "$work/build.txt"; fail "the build failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
[ "$(env -u DISPLAY "$work/build/run/talvix" --version)" = "talvix $version" ] || fail "the built game does not run"
for f in blinphong.vert blinphong.frag config.cfg Objects/talvix.obj Textures/startScreen.jpg; do
  [ -s "$work/build/run/$f" ] || fail "the build gave no run/$f"
done
echo "PASS"
