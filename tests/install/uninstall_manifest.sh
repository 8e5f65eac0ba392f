#!/usr/bin/env bash
# The uninstall script against hostile manifests in a throwaway root: it
# removes the game's files inside the prefix and refuses, by name, every
# line that leads elsewhere; nothing outside the prefix is touched.
#   tests/install/uninstall_manifest.sh SCRIPT
set -uo pipefail
script=${1:?usage: $0 <scripts/uninstall.sh>}
root=$(mktemp -d /tmp/talvix-uninstall-XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$root/out.txt"; echo "--- stderr"; cat "$root/err.txt"; exit 1; }

# The prefix holds a game; beside it stand files no uninstall may touch, and
# the prefix holds links out to them.
p="$root/pre'fix (x)"
mkdir -p "$p/games" "$p/share/games/talvix/Objects" "$p/share/doc/talvix" "$root/outside/deep"
for f in "$p/games/talvix" "$p/share/games/talvix/config.cfg" "$p/share/games/talvix/Objects/ship.obj" \
         "$p/share/doc/talvix/copyright" "$root/outside/a" "$root/outside/b" "$root/outside/c" \
         "$root/outside/deep/d" "$root/outside/e"; do
  echo x >"$f"
done
ln -s "$root/outside" "$p/share/escape"           # a folder inside that is a link out
ln -s "$root/outside/e" "$p/share/games/talvix/e" # a link to a file outside: the link goes, not e

# line | removed (the file is gone) or refused (named on stderr, still there)
cases=(
  "$p/games/talvix|removed"
  "$p/share/games/talvix/config.cfg|removed"
  "$p/share/games/talvix/Objects/ship.obj|removed"
  "$p/share/games/talvix/e|removed"
  "$p/share/doc/talvix/copyright|removed"
  "$p/games/../../outside/a|refused"
  "$p/share/escape/b|refused"
  "$p/share/escape/deep/d|refused"
  "$root/outside/c|refused"
  "relative/outside/c|refused"
  "$p/./games/../share/escape/b|refused"
  "$p/share/games/talvix/Objects|refused"
)
: >"$root/manifest.txt"
for c in "${cases[@]}"; do printf '%s\n' "${c%|*}" >>"$root/manifest.txt"; done

bash "$script" "$root/manifest.txt" >"$root/out.txt" 2>"$root/err.txt"
rc=$?
[ "$rc" -ne 0 ] || fail "exit code 0 with refused lines"
for c in "${cases[@]}"; do
  line=${c%|*} want=${c##*|}
  if [ "$want" = removed ]; then
    [ ! -e "$line" ] && [ ! -L "$line" ] || fail "not removed: $line"
  else
    grep -qF -- "refused: $line (" "$root/err.txt" || fail "not refused by name: $line"
  fi
done
for f in a b c deep/d e; do [ -f "$root/outside/$f" ] || fail "outside/$f was removed"; done
[ ! -e "$p/share/doc/talvix" ] || fail "the emptied share/doc/talvix is still there"

# A list naming the game in no prefix, or in two, removes nothing at all.
for second in "$root/outside/a" "/elsewhere/games/talvix"; do
  mkdir -p "$p/games" "$p/share/games/talvix" && echo x >"$p/share/games/talvix/config.cfg"
  first=$p/share/games/talvix/config.cfg
  [ "$second" = "$root/outside/a" ] || { echo x >"$p/games/talvix"; first=$p/games/talvix; }
  printf '%s\n' "$p/share/games/talvix/config.cfg" "$first" "$second" >"$root/manifest.txt"
  bash "$script" "$root/manifest.txt" >"$root/out.txt" 2>"$root/err.txt" && fail "exit code 0 with $second"
  grep -q "nothing removed" "$root/err.txt" || fail "no line saying nothing was removed, with $second"
  [ -f "$p/share/games/talvix/config.cfg" ] || fail "a file was removed with $second"
  [ -f "$root/outside/a" ] || fail "outside/a was removed with $second"
done

# The folders the install made, listed beside an install_manifest.txt: only
# empty ones in the prefix go, never one reached through a link or outside.
rm -f "$p/share/games/talvix/config.cfg"  # left by the lists above
mkdir -p "$root/list" "$p/games" "$p/share/games/talvix/Textures" "$root/outside/empty" "$root/outside/deep/empty"
echo x >"$p/games/talvix"
printf '%s\n' "$p/games/talvix" >"$root/list/install_manifest.txt"
printf '%s\n' "$p/share/games/talvix/Textures" "$p/share/games/talvix" "$root/outside/empty" \
  "$p/share/escape/deep/empty" "$p/../outside/empty" >"$root/list/install_created_folders.txt"
bash "$script" "$root/list/install_manifest.txt" >"$root/out.txt" 2>"$root/err.txt" && fail "exit code 0 with refused folders"
[ ! -e "$p/share/games/talvix" ] || fail "the emptied folders the install made are still there"
for f in "$root/outside/empty" "$p/share/escape/deep/empty" "$p/../outside/empty"; do
  grep -qF -- "refused: $f (" "$root/err.txt" || fail "folder not refused by name: $f"
done
[ -d "$root/outside/empty" ] && [ -d "$root/outside/deep/empty" ] || fail "an empty folder outside the prefix was removed"

# A prefix reached through a link counts only where a game is installed.
ln -s "$root/outside" "$root/linked"
printf '%s\n' "$root/linked/games/talvix" "$root/linked/a" >"$root/manifest.txt"
bash "$script" "$root/manifest.txt" >"$root/out.txt" 2>"$root/err.txt" && fail "exit code 0 for a linked prefix"
[ -f "$root/outside/a" ] || fail "outside/a was removed through a linked prefix"
echo "PASS"
