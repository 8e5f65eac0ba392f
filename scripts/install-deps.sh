#!/usr/bin/env bash
# Installs the Debian packages Talvix needs that this machine lacks.
#   scripts/install-deps.sh          what building and playing need
#   scripts/install-deps.sh package  also what making the .deb needs
#   scripts/install-deps.sh test     also what the tests need (googletest,
#                                    Xvfb, the desktop and package checkers)
# Uses apt-get, through sudo when not run as root.
set -euo pipefail

packages=(cmake g++ make pkg-config libglfw3-dev libx11-dev libglew-dev libassimp-dev libfreeimage-dev
          libfreetype-dev fonts-dejavu-core)
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev file)
fi
if [ "${1:-}" = test ]; then
  packages+=(googletest libgtest-dev xvfb xauth xdotool imagemagick x11-utils clang-14 libclang-rt-14-dev gnuplot-nox
             python3 desktop-file-utils appstream dpkg-dev file lintian valgrind openbox wmctrl clang-format-14 clang-tidy-14)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "$0: installing needs root and there is no sudo: as root run  apt-get install -y ${missing[*]}  and then this again" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
