#!/usr/bin/env bash
# Removes what `cmake --install build` put in place, as listed in the file
# that command writes (also when the install failed part-way):
#   scripts/uninstall.sh [MANIFEST]     (default: build/install_manifest.txt)
# Run it as root (sudo scripts/uninstall.sh) for an install into /usr/local.
# Then the folders that install made go too, once empty (the install lists
# them beside its manifest, in install_created_folders.txt); a folder that was
# there before the install, or that holds anything else, stays. The player's
# own settings (~/.config/talvix) stay. Building the .deb never touches these
# lists: the package build writes install_manifest_talvix.txt.
#
# The lists live in the build folder, which its owner can write, and this
# script may run as root: so it removes only what lies inside the prefix of
# the installed game (PREFIX/games/talvix in the list), and of that only
# regular files and links, named by an absolute path with no . or .. whose
# folder, links resolved, is inside the prefix, and empty folders inside it.
# Every other line is refused and named on standard error, and the script
# then ends with exit code 1.
set -euo pipefail
manifest=${1:-$(dirname "$0")/../build/install_manifest.txt}
[ -f "$manifest" ] || { echo "$0: $manifest not found: nothing installed from this build to remove" >&2; exit 1; }
# The folders' list lies beside the manifest: install_created_folders[_X].txt
# for install_manifest[_X].txt.
manifest_name=$(basename -- "$manifest")
created=""
[[ "$manifest_name" == install_manifest* ]] && created=$(dirname -- "$manifest")/${manifest_name/install_manifest/install_created_folders}

lines=()
while IFS= read -r file || [ -n "$file" ]; do  # the list has no line end after its last file
  [ -n "$file" ] && lines+=("$file")
done <"$manifest"

# The prefix: the one the game's executable names. Two different ones, or
# none, and nothing is removed.
prefix=""
for file in ${lines[@]+"${lines[@]}"}; do
  if [[ "$file" =~ ^(/.*[^/])/games/talvix$ ]]; then
    if [ -n "$prefix" ] && [ "$prefix" != "${BASH_REMATCH[1]}" ]; then
      echo "$0: $manifest names the game in two prefixes, $prefix and ${BASH_REMATCH[1]}: nothing removed" >&2
      exit 1
    fi
    prefix=${BASH_REMATCH[1]}
  fi
done
[ -n "$prefix" ] || { echo "$0: $manifest names no PREFIX/games/talvix: nothing removed" >&2; exit 1; }
case "$prefix/" in */../*|*/./*|*//*) echo "$0: prefix $prefix is not a plain path: nothing removed" >&2; exit 1 ;; esac
real_prefix=$(realpath -e -- "$prefix" 2>/dev/null) || { echo "$0: prefix $prefix not found: nothing to remove" >&2; exit 1; }
# A prefix reached through a link counts only where the game is installed.
if [ "$real_prefix" != "$prefix" ] && [ ! -f "$real_prefix/games/talvix" ]; then
  echo "$0: prefix $prefix leads to $real_prefix, which holds no installed game: nothing removed" >&2
  exit 1
fi

inside() { [[ "$1" == "$real_prefix"/* ]]; }  # inside the resolved prefix

refused=0
refuse() { echo "$0: refused: $1 ($2)" >&2; refused=$((refused + 1)); }
# Sets `parent` to the folder of a manifest line, links resolved, and
# returns 0 when the line may be touched: an absolute path inside the prefix
# without . or .. whose folder resolves inside it. Returns 1 after refusing
# the line, 2 when its folder is gone (and so is the file).
check_line() {
  parent=""
  case "$1" in
    /*) ;;
    *) refuse "$1" "not an absolute path"; return 1 ;;
  esac
  case "$1/" in
    */../*|*/./*) refuse "$1" "a . or .. in the path"; return 1 ;;
  esac
  [[ "$1" == "$prefix"/* ]] || { refuse "$1" "outside the prefix $prefix"; return 1; }
  parent=$(realpath -e -- "$(dirname -- "$1")" 2>/dev/null) || return 2
  inside "$parent" || { refuse "$1" "its folder is $parent, outside the prefix"; return 1; }
}

folders=()
for file in ${lines[@]+"${lines[@]}"}; do
  check_line "$file" || continue
  if [ -L "$file" ] || [ -f "$file" ]; then
    rm -f -- "$file"
    echo "removed $file"
  elif [ -e "$file" ]; then
    refuse "$file" "not a regular file or a link"
    continue
  fi
  folders+=("$parent")
done

# Removes a folder when it is empty; only the prefix and folders inside it.
remove_if_empty() { { [ "$1" = "$real_prefix" ] || inside "$1"; } && rmdir -- "$1" 2>/dev/null && echo "removed $1/"; }
if [ -n "$created" ] && [ -f "$created" ]; then
  # Deepest first: a folder's own folders go before it. Only the prefix and
  # folders in it, named plainly and with no link on the way from the prefix.
  while IFS= read -r folder; do
    [ -n "$folder" ] || continue
    case "$folder/" in
      */../*|*/./*) refuse "$folder" "a . or .. in the path"; continue ;;
    esac
    [ "$folder" = "$prefix" ] || [[ "$folder" == "$prefix"/* ]] || { refuse "$folder" "outside the prefix $prefix"; continue; }
    real=$(realpath -e -- "$folder" 2>/dev/null) || continue
    [ "$real" = "$real_prefix${folder#"$prefix"}" ] || { refuse "$folder" "a link on the way, to $real"; continue; }
    remove_if_empty "$real" || true
  done < <(sort -u -r "$created")
else
  # A list without its folders: only emptied folders inside one named talvix.
  while IFS= read -r folder; do
    while [[ "$folder" == */talvix || "$folder" == */talvix/* ]] && remove_if_empty "$folder"; do
      folder=$(dirname -- "$folder")
    done
  done < <(printf '%s\n' ${folders[@]+"${folders[@]}"} | sort -u -r)
fi
[ "$refused" -eq 0 ] || { echo "$0: $refused line(s) of $manifest refused" >&2; exit 1; }
