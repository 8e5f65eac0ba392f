#!/usr/bin/env bash
# scripts/play.sh first installs the packages through scripts/install-deps.sh.
# A user on a machine without sudo gets one line that says what to run as
# root, and no attempt at apt-get; as root, apt-get runs without sudo.
script=$(realpath "$(dirname "$0")/../../scripts/install-deps.sh")
source "$(dirname "$0")/common.bash"
fake="$work/fake-bin"
mkdir -p "$fake"
# A machine where nothing is installed yet, as seen through a PATH without
# sudo: dpkg-query knows no package, apt-get only notes that it was called.
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/apt-calls.txt"\n' "$work" >"$fake/apt-get"
ln -s "$(command -v grep)" "$fake/grep"
chmod +x "$fake"/*

as_uid() {  # as_uid UID: runs the script with `id -u` saying UID
  printf '#!/bin/sh\necho %s\n' "$1" >"$fake/id"
  chmod +x "$fake/id"
  rm -f "$work/apt-calls.txt"
  PATH="$fake" "$BASH" "$script" >"$work/out.txt" 2>"$work/err.txt"
}

as_uid 1000 && fail "a user without sudo: exit code 0"
[ ! -s "$work/out.txt" ] && [ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "a user without sudo: expected one line on standard error"
grep -q "apt-get install -y cmake g++ .*fonts-dejavu-core" "$work/err.txt" || fail "the line does not name the apt-get command with the packages"
[ ! -e "$work/apt-calls.txt" ] || fail "apt-get was called: $(cat "$work/apt-calls.txt")"
echo "user without sudo: $(cat "$work/err.txt")"

as_uid 0 || fail "root: exit code $?"
grep -q "^apt-get install -y .*cmake" "$work/apt-calls.txt" || fail "root: apt-get install was not called"
echo "PASS"
