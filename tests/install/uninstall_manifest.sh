#!/usr/bin/env bash
# The uninstall script in a throwaway root, against a table of hostile
# manifests: each is refused, naming what it refuses, with exit code 1 and
# nothing removed at all. Then the lists of a whole install and of one that
# failed part-way: the game's files go, every other file stays.
#   tests/install/uninstall_manifest.sh SCRIPT
set -uo pipefail
script=${1:?usage: $0 <scripts/uninstall.sh>}
root=$(mktemp -d /tmp/talvix-uninstall-XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$root/out.txt"; echo "--- stderr"; cat "$root/err.txt"; exit 1; }

# The lists as the build folder holds them: the manifest, the folders the
# install made, and the game's own paths (here a few of them).
lists="$root/build"
mkdir -p "$lists"
game_paths=(games/talvix share/games/talvix/config.cfg share/games/talvix/Objects/ship.obj share/doc/talvix/copyright)
printf '%s\n' "${game_paths[@]}" >"$root/paths.txt"

# p: a prefix holding the game beside other programs' files, and a link out.
# e: one holding other programs' files and no game. l: one holding a game
# whose doc folder is a link out, and a folder where a file of it should be.
p="$root/pre'fix (x)" e="$root/etc" l="$root/linked"
mkdir -p "$root/outside/doc" "$root/outside/empty" "$e/ssh" "$e/pam.d" "$p/bin" "$p/lib/other" "$p/share/doc" \
  "$l/games" "$l/share/doc" "$l/share/games/talvix/config.cfg"
for path in "${game_paths[@]}"; do mkdir -p "$(dirname "$p/$path")" && echo game >"$p/$path"; done
for f in "$e/ssh/sshd_config" "$e/pam.d/sudo" "$p/bin/othertool" "$p/lib/other/libother.so.1" \
         "$root/outside/a" "$root/outside/doc/copyright" "$l/games/talvix"; do
  echo other >"$f"
done
ln -s "$root/outside" "$p/share/escape"
ln -s "$root/outside/doc" "$l/share/doc/talvix"
snapshot() { (cd "$root" && find . -path ./build -prune -o -name '*.txt' -o -printf '%p %y %s %l\n' | sort); }

# refused CASE [-f FOLDER...] [-p PATH...] NAMED... -- LINE...: the manifest
# of these LINES (with these created FOLDERS, these game PATHS in place of
# the usual list) ends with exit code 1, names each of NAMED on standard
# error and removes nothing.
refused() {
  local name=$1 named=() folders=() paths=("${game_paths[@]}") before rc n
  shift
  while [ "$1" != -- ]; do
    case "$1" in
      -f) folders+=("$2"); shift 2 ;;
      -p) paths=("$2"); shift 2 ;;
      *) named+=("$1"); shift ;;
    esac
  done
  shift
  rm -f "$lists"/*
  printf '%s\n' "$@" >"$lists/install_manifest.txt"
  [ "${#folders[@]}" -eq 0 ] || printf '%s\n' "${folders[@]}" >"$lists/install_created_folders.txt"
  [ "${paths[0]}" = none ] || printf '%s\n' "${paths[@]}" >"$lists/install_paths.txt"
  before=$(snapshot)
  bash "$script" "$lists/install_manifest.txt" >"$root/out.txt" 2>"$root/err.txt"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$name: exit code $rc, not 1"
  for n in "${named[@]}"; do grep -qF -- "$n" "$root/err.txt" || fail "$name: '$n' is not named"; done
  grep -q "nothing removed\|nothing to remove" "$root/err.txt" || fail "$name: no line saying nothing was removed"
  [ "$(snapshot)" = "$before" ] || { diff <(echo "$before") <(snapshot); fail "$name: something was removed"; }
}

refused "other programs' files where no game is installed" \
  "refused: $e/ssh/sshd_config (" "refused: $e/pam.d/sudo (" -- "$e/games/talvix" "$e/ssh/sshd_config" "$e/pam.d/sudo"
refused "other programs' files beside the installed game" \
  "refused: $p/bin/othertool (" "refused: $p/lib/other/libother.so.1 (" -- \
  "$p/games/talvix" "$p/share/games/talvix/config.cfg" "$p/bin/othertool" "$p/lib/other/libother.so.1"
refused "paths that lead out of the prefix" \
  "refused: $p/games/../../outside/a (" "refused: $p/share/escape/a (" "refused: $root/outside/a (" \
  "refused: relative/games/talvix (" "refused: $p/./games/talvix (" -- \
  "$p/games/talvix" "$p/games/../../outside/a" "$p/share/escape/a" "$root/outside/a" "relative/games/talvix" "$p/./games/talvix"
refused "the game in two prefixes" "$l" -- "$p/games/talvix" "$l/games/talvix"
refused "a game path reached through a link, one that is a folder" \
  "refused: $l/share/doc/talvix/copyright (" "refused: $l/share/games/talvix/config.cfg (" -- \
  "$l/games/talvix" "$l/share/doc/talvix/copyright" "$l/share/games/talvix/config.cfg"
refused "folders that are not the game's" -f "$p/lib/other" -f "$root/outside/empty" -f "$p/.." -f "$l/share/doc/talvix" \
  "refused: $p/lib/other (" "refused: $root/outside/empty (" "refused: $p/.. (" "refused: $l/share/doc/talvix (" -- \
  "$p/games/talvix"
refused "a folder of the game reached through a link" -f "$l/share/doc/talvix" "refused: $l/share/doc/talvix (" -- "$l/games/talvix"
refused "a prefix that holds none of the game" "$e" -- "$e/games/talvix" "$e/share/games/talvix/config.cfg"
refused "no list of the game's paths" -p none "install_paths.txt" -- "$p/games/talvix"
refused "a list of the game's paths that leads out" -p ../outside/a "../outside/a" -- "$p/../outside/a"
refused "an empty manifest" "lists no file" -- ""

# removed CASE LINE...: the manifest of these LINES (and the folders the
# install made, from the array made_folders) ends with exit code 0, and every
# file it names is gone.
removed() {
  local name=$1 rc line
  shift
  rm -f "$lists"/*
  printf '%s\n' "$@" >"$lists/install_manifest.txt"
  [ "${#made_folders[@]}" -eq 0 ] || printf '%s\n' "${made_folders[@]}" >"$lists/install_created_folders.txt"
  cp "$root/paths.txt" "$lists/install_paths.txt"
  bash "$script" "$lists/install_manifest.txt" >"$root/out.txt" 2>"$root/err.txt"
  rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc"
  for line in "$@"; do [ ! -e "$line" ] && [ ! -L "$line" ] || fail "$name: not removed: $line"; done
}
others() {  # what no uninstall of p may touch
  for f in "$p/bin/othertool" "$p/lib/other/libother.so.1" "$root/outside/a" "$root/outside/doc/copyright"; do
    [ -f "$f" ] || fail "$1: $f was removed"
  done
  [ -L "$p/share/escape" ] || fail "$1: the link share/escape was removed"
}

# A whole install, with no folders' list: of the folders only the emptied
# ones named talvix go. One of its files is a link: the link goes, not what
# it names.
ln -sf "$root/outside/a" "$p/share/games/talvix/config.cfg"
made_folders=()
removed "a whole install" "${game_paths[@]/#/$p/}"
others "a whole install"
[ ! -e "$p/share/games/talvix" ] && [ ! -e "$p/share/doc/talvix" ] || fail "a whole install: its emptied folders named talvix stay"
[ -d "$p/games" ] && [ -d "$p/share/games" ] || fail "a whole install: a folder not named talvix was removed"

# An install that stopped part-way: the executable never put in place, one
# file cut short, the next listed before it was copied and never written;
# the folders it made go.
mkdir -p "$p/share/games/talvix/Objects" && head -c 100 /dev/zero >"$p/share/games/talvix/Objects/ship.obj"
made_folders=("$p/share/games" "$p/share/games/talvix" "$p/share/games/talvix/Objects")
removed "an install that stopped part-way" "$p/share/games/talvix/Objects/ship.obj" "$p/share/games/talvix/config.cfg"
others "an install that stopped part-way"
[ ! -e "$p/share/games" ] || fail "an install that stopped part-way: the folders it made stay"
[ -d "$p/games" ] || fail "an install that stopped part-way: a folder it did not make was removed"
echo "PASS"
