#!/usr/bin/env bash
# The README's commands in the order it gives them, on a build of their own:
# the play command's build (scripts/play.sh --build-only, the game alone) is
# enough for `cmake --install` into a prefix, whose launcher names the game
# by its full path; scripts/uninstall.sh then leaves the prefix as it was
# before: every file gone, the folders the install made gone, a folder that
# was there before (empty or not) kept. The same after installing twice,
# into a prefix given relative to the current folder, and after an install
# that failed part-way: in the middle of a file, or at a folder it could not
# make.
#   readme_in_order.sh SOURCE_DIR
set -uo pipefail
source_dir=$(realpath "${1:?usage: $0 <source folder>}")
work=$(mktemp -d /tmp/talvix-readme-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
build="$work/build"
prefix="$work/home/.local"

TALVIX_BUILD_DIR="$build" "$source_dir/scripts/play.sh" --build-only >"$work/play.txt" 2>&1 \
  || { tail -n 40 "$work/play.txt"; fail "the play command's build failed"; }

# A desktop's own folders before the game is installed: a launcher of
# another program, and an icon folder the desktop made and left empty.
mkdir -p "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
tree() { (cd "$work/home" && find . | sort); }

install_and_uninstall() {  # install_and_uninstall CASE INSTALLS PREFIX: installs that many times from home/, then uninstalls
  local before i launch
  before=$(tree)
  for i in $(seq 1 "$2"); do
    (cd "$work/home" && cmake --install "$build" --prefix "$3") >"$work/install.txt" 2>&1 || { cat "$work/install.txt"; fail "$1: cmake --install failed"; }
  done
  [ -x "$prefix/games/talvix" ] && [ -s "$prefix/share/man/man6/talvix.6.gz" ] || fail "$1: the game or its manual page is not installed"
  # The launcher names the game by its full path, found from any folder.
  launch=$(sed -n 's/^Exec=//p' "$prefix/share/applications/io.github.talvix.Talvix.desktop" | head -n1)
  [ "$launch" = "$prefix/games/talvix" ] || fail "$1: the launcher runs '$launch', not $prefix/games/talvix"
  (cd / && env -u DISPLAY "$launch" --version >/dev/null) || fail "$1: the launcher's '$launch' does not run from /"
  "$source_dir/scripts/uninstall.sh" "$build/install_manifest.txt" >"$work/uninstall.txt" 2>&1 || { cat "$work/uninstall.txt"; fail "$1: the uninstall failed"; }
  [ "$(tree)" = "$before" ] || { diff <(echo "$before") <(tree); fail "$1: the uninstall did not leave the prefix as it was"; }
  echo "$1: installed $2 time(s), $(grep -c '^removed .*[^/]$' "$work/uninstall.txt") files and $(grep -c '/$' "$work/uninstall.txt") folders removed"
}
install_and_uninstall "one install" 1 "$prefix"
install_and_uninstall "installed twice" 2 "$prefix"
install_and_uninstall "a prefix relative to the current folder" 1 .local

# An install that stops in the middle of a file, as on a full disk: no file
# may grow past 64 KiB (the game's executable is larger), so the first
# larger one is cut short there. The uninstall undoes it.
rm -f "$build/install_manifest.txt"
before=$(tree)
limit=64
(trap '' XFSZ; ulimit -f $limit; exec cmake --install "$build" --prefix "$prefix") >"$work/install.txt" 2>&1 \
  && fail "the install went through with files of at most $limit KiB"
cut=$(find "$prefix" -type f -size $((limit * 1024))c)
[ -n "$cut" ] || { cat "$work/install.txt"; fail "the install failed, but no file was cut short at $limit KiB"; }
grep -qxF "$cut" "$build/install_manifest.txt" || fail "the failed install's manifest does not list $cut, which it cut short"
"$source_dir/scripts/uninstall.sh" "$build/install_manifest.txt" >"$work/uninstall.txt" 2>&1 || { cat "$work/uninstall.txt"; fail "uninstall after the install cut short"; }
[ "$(tree)" = "$before" ] || { diff <(echo "$before") <(tree); fail "the uninstall did not undo the install cut short"; }
echo "install cut short at ${cut#"$prefix"/}: $(grep -c '^removed .*[^/]$' "$work/uninstall.txt") files removed, the prefix as it was"

# An install that stops part-way: a file where the manual's folder should go.
echo "not a folder" >"$prefix/share/man"
rm -f "$build/install_manifest.txt"
before=$(tree)
cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1 && fail "the install went through a file in its way"
[ -s "$build/install_manifest.txt" ] || fail "the failed install left no manifest"
grep -qx "$prefix/games/talvix" "$build/install_manifest.txt" || fail "the failed install's manifest does not list the game it installed"
"$source_dir/scripts/uninstall.sh" "$build/install_manifest.txt" >"$work/uninstall.txt" 2>&1 || { cat "$work/uninstall.txt"; fail "uninstall after the failed install"; }
[ "$(tree)" = "$before" ] || { diff <(echo "$before") <(tree); fail "the uninstall did not undo the failed install"; }
echo "failed install: $(grep -c '^removed .*[^/]$' "$work/uninstall.txt") files removed, the prefix as it was"
echo "PASS"
