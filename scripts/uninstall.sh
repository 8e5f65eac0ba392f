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
# The lists are plain files in the build folder and this script may run as
# root, so it trusts them only as far as the game's own install rules reach:
# install_paths.txt beside the manifest, which the build writes from those
# rules, names every file the install puts in place, relative to the prefix.
# Every line of the manifest must be PREFIX/ and one of those paths, with one
# PREFIX for all (an absolute path without . or ..), and every line of the
# folders' list PREFIX or one of the folders those paths lie in; the prefix
# must hold at least one file of the game; a file's folder, and a listed
# folder, must be reached from the prefix without a link; and what stands at
# a file's path must be a file or a link. Anything else is named on standard
# error, and then nothing at all is removed and the exit code is 1.
set -euo pipefail
manifest=${1:-$(dirname "$0")/../build/install_manifest.txt}
[ -f "$manifest" ] || { echo "$0: $manifest not found: nothing installed from this build to remove" >&2; exit 1; }
lists=$(dirname -- "$manifest")
paths_list=$lists/install_paths.txt
# The folders' list lies beside the manifest: install_created_folders[_X].txt
# for install_manifest[_X].txt.
manifest_name=$(basename -- "$manifest")
created=""
[[ "$manifest_name" == install_manifest* ]] && created=$lists/${manifest_name/install_manifest/install_created_folders}

refused=0
refuse() { echo "$0: refused: $1 ($2)" >&2; refused=$((refused + 1)); }
give_up() { echo "$0: $1: nothing removed" >&2; exit 1; }
plain() { case "/${1#/}/" in */../* | */./* | *//*) return 1 ;; esac; }  # no . or .., no empty name

read_list() {  # read_list FILE: the array `list`, the file's lines that are not empty
  local line
  list=()
  while IFS= read -r line || [ -n "$line" ]; do  # cmake writes no line end after the last line
    [ -n "$line" ] && list+=("$line")
  done <"$1"
  return 0
}

# The game's own paths, and the folders they lie in, relative to the prefix.
[ -f "$paths_list" ] || give_up "$paths_list, the list of the game's own files the build writes, not found (configure the build again: cmake -S . -B build)"
declare -A game_path=() game_folder=()
read_list "$paths_list"
for path in "${list[@]}"; do
  [[ "$path" != /* ]] && plain "$path" || refuse "$path" "in $paths_list: not a plain relative path"
  game_path[$path]=1
  folder=$path
  while [[ "$folder" == */* ]]; do
    folder=${folder%/*}
    game_folder[$folder]=1
  done
done
[ "$refused" -eq 0 ] || give_up "$paths_list holds $refused path(s) that are not the game's"

# Each manifest line is PREFIX/PATH for one of the game's paths; a line that
# splits so in two ways gives two prefixes, and so refuses the whole list.
read_list "$manifest"
files=("${list[@]}")
[ "${#files[@]}" -gt 0 ] || give_up "$manifest lists no file"
declare -A prefixes=() file_path=()
for file in "${files[@]}"; do
  head=$file rest="" found=0
  while [[ "$head" == */* ]]; do
    rest=${head##*/}${rest:+/$rest}
    head=${head%/*}
    [ -n "${game_path[$rest]+x}" ] || continue
    found=1
    if [[ "$head" != /* ]]; then
      refuse "$file" "not under an absolute prefix"
    elif ! plain "$head"; then
      refuse "$file" "a . or .. in the path"
    else
      prefixes[$head]=1
      file_path[$file]=$rest
    fi
  done
  [ "$found" = 1 ] || refuse "$file" "not one of the game's files"
done
[ "$refused" -eq 0 ] || give_up "$refused line(s) of $manifest refused"
[ "${#prefixes[@]}" -eq 1 ] || give_up "$manifest names the game's files under more than one prefix: $(printf '%s; ' "${!prefixes[@]}" | sed 's/; $//')"
prefix=${!prefixes[*]}

folders=()
if [ -n "$created" ] && [ -f "$created" ]; then
  read_list "$created"
  for folder in "${list[@]}"; do
    if [ "$folder" = "$prefix" ]; then
      folders+=("")
    elif [[ "$folder" == "$prefix"/* ]] && [ -n "${game_folder[${folder#"$prefix"/}]+x}" ]; then
      folders+=("${folder#"$prefix"/}")
    else
      refuse "$folder" "not one of the game's folders in $prefix"
    fi
  done
  [ "$refused" -eq 0 ] || give_up "$refused line(s) of $created refused"
fi

# What stands there now. The prefix itself may be reached through a link;
# from it on, every folder must be the one its name says.
real_prefix=$(realpath -e -- "$prefix" 2>/dev/null) || give_up "the prefix $prefix not found"
doomed=()
for file in "${files[@]}"; do
  path=${file_path[$file]}
  folder=${path%/*}
  [ "$folder" != "$path" ] || folder=""
  parent=$(realpath -e -- "$prefix${folder:+/$folder}" 2>/dev/null) || continue  # no folder, no file
  if [ "$parent" != "$real_prefix${folder:+/$folder}" ]; then
    refuse "$file" "its folder is reached through a link, to $parent"
  elif [ -L "$file" ] || [ -f "$file" ]; then
    doomed+=("$file")
  elif [ -e "$file" ]; then
    refuse "$file" "not a regular file or a link"
  fi
done
for folder in "${folders[@]}"; do
  real=$(realpath -e -- "$prefix${folder:+/$folder}" 2>/dev/null) || continue
  [ "$real" = "$real_prefix${folder:+/$folder}" ] || refuse "$prefix${folder:+/$folder}" "reached through a link, to $real"
done
[ "$refused" -eq 0 ] || give_up "$refused line(s) refused"
[ "${#doomed[@]}" -gt 0 ] || give_up "no file of the game is in $prefix"

for file in "${doomed[@]}"; do
  rm -f -- "$file"
  echo "removed $file"
done
remove_if_empty() { rmdir -- "$1" 2>/dev/null && echo "removed $1/"; }
if [ -n "$created" ] && [ -f "$created" ]; then
  # Deepest first: a folder's own folders go before it.
  while IFS= read -r folder; do
    remove_if_empty "$real_prefix${folder:+/$folder}" || true
  done < <(printf '%s\n' "${folders[@]}" | sort -u -r)
else
  # A list without its folders: only emptied folders of the game named
  # talvix, and those in them.
  while IFS= read -r folder; do
    while [[ "$folder" == */talvix || "$folder" == */talvix/* ]] && remove_if_empty "$real_prefix/$folder"; do
      folder=${folder%/*}
    done
  done < <(for path in "${file_path[@]}"; do echo "${path%/*}"; done | sort -u -r)
fi
