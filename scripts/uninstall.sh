#!/usr/bin/env bash
# Removes what `cmake --install build` put in place, as listed in the file
# that command writes:
#   scripts/uninstall.sh [MANIFEST]     (default: build/install_manifest.txt)
# Run it with sudo for an install into /usr/local. The game's own folders
# (share/games/talvix, share/doc/talvix) go too once empty; the player's own
# settings (~/.config/talvix) stay. Building the .deb never touches that list:
# the package build writes install_manifest_talvix.txt.
set -euo pipefail
manifest=${1:-$(dirname "$0")/../build/install_manifest.txt}
[ -f "$manifest" ] || { echo "$0: $manifest not found: nothing installed from this build to remove" >&2; exit 1; }

folders=()
while IFS= read -r file || [ -n "$file" ]; do  # the list has no line end after its last file
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then
    rm -f -- "$file"
    echo "removed $file"
  fi
  folders+=("$(dirname -- "$file")")
done <"$manifest"

# Deepest first; only folders inside one named talvix, and only when empty.
printf '%s\n' "${folders[@]}" | sort -u -r | while IFS= read -r folder; do
  while [[ "$folder" == */talvix || "$folder" == */talvix/* ]] && rmdir -- "$folder" 2>/dev/null; do
    echo "removed $folder/"
    folder=$(dirname -- "$folder")
  done
done
