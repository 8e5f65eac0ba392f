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
set -euo pipefail
manifest=${1:-$(dirname "$0")/../build/install_manifest.txt}
[ -f "$manifest" ] || { echo "$0: $manifest not found: nothing installed from this build to remove" >&2; exit 1; }
# The folders' list lies beside the manifest: install_created_folders[_X].txt
# for install_manifest[_X].txt.
manifest_name=$(basename -- "$manifest")
created=""
[[ "$manifest_name" == install_manifest* ]] && created=$(dirname -- "$manifest")/${manifest_name/install_manifest/install_created_folders}

folders=()
while IFS= read -r file || [ -n "$file" ]; do  # the list has no line end after its last file
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    echo "removed $file"
  fi
  folders+=("$(dirname -- "$file")")
done <"$manifest"

remove_if_empty() { rmdir -- "$1" 2>/dev/null && echo "removed $1/"; }
if [ -n "$created" ] && [ -f "$created" ]; then
  # Deepest first: a folder's own folders go before it.
  sort -u -r "$created" | while IFS= read -r folder; do
    [ -n "$folder" ] && remove_if_empty "$folder" || true
  done
else
  # A list without its folders: only emptied folders inside one named talvix.
  printf '%s\n' "${folders[@]}" | sort -u -r | while IFS= read -r folder; do
    while [[ "$folder" == */talvix || "$folder" == */talvix/* ]] && remove_if_empty "$folder"; do
      folder=$(dirname -- "$folder")
    done
  done
fi
