#!/usr/bin/env bash
# The game's folders stand in layers, each using only those below it:
#   core -> config -> scene -> world -> game     the rules, no GL
#   core -> config -> render                     the GPU side, beside the rules
#   game, render -> app -> platform              the game drawn; the window glue
# The rules and the renderer never include each other: what they share
# (core/FrameView.h) lies below both. The build gives each layer its own
# library; this reads the includes, which a library cannot hold back.
#
# Every #include in every source file of a layer (subfolders too) is read,
# spelled "folder/x.h", <folder/x.h> or relative ("../folder/x.h", "x.h"),
# and each one is printed that
#   - reaches a layer above or beside its own,
#   - reaches a folder outside the game (tests/, tools/, bench/, ...) or out of the tree,
#   - names a folder this script does not know,
#   - pulls in a third-party header outside the layer that links its library.
# A top-level folder holding sources that is neither a layer nor a known
# folder outside the game fails too: add it here first.
#   scripts/check-layers.sh [ROOT]   ROOT: the tree to check (default: this one)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

layers="core config render scene world game app platform"
# Folders beside the game's code: no layer includes from them.
outside="assets bench dist docs scripts tests tools"

allowed() {  # allowed FOLDER: the folders FOLDER may include from
  case $1 in
    core) echo "core" ;;
    config) echo "core config" ;;
    render) echo "core config render" ;;
    scene) echo "core config scene" ;;
    world) echo "core config scene world" ;;
    game) echo "core config scene world game" ;;
    app) echo "core config render scene world game app" ;;
    platform) echo "core config render scene world game app platform" ;;
  esac
}

# The third-party headers and the one layer whose library links them. Their
# headers sit in the system's include folder, which every library sees.
third_party_layer() {  # third_party_layer HEADER
  case $1 in
    GL/*) echo render ;;
    FreeImage.h) echo render ;;
    assimp/*) echo render ;;
    GLFW/*) echo platform ;;
    X11/*) echo platform ;;
  esac
}

is_in() { case " $2 " in *" $1 "*) return 0 ;; esac; return 1; }

sources() {  # sources DIR: the C and C++ files under DIR
  find "$1" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.c' \
    -o -name '*.cpp' -o -name '*.cc' \) | sort
}

status=0
bad() { echo "$1"; status=1; }

# Every top-level folder with sources is known (hidden and build folders aside).
for dir in */; do
  dir=${dir%/}
  case $dir in build*) continue ;; esac
  is_in "$dir" "$layers $outside" && continue
  [ -n "$(sources "$dir" | head -n1)" ] &&
    bad "unknown folder: $dir/ holds sources but is neither a layer ($layers) nor outside the game ($outside)"
done

for folder in $layers; do
  [ -d "$folder" ] || continue
  ok=$(allowed "$folder")
  while IFS= read -r file; do
    dir=$(dirname "$file")
    while IFS= read -r hit; do
      [[ $hit =~ ^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<\"])([^>\"]*) ]] || continue
      line=${BASH_REMATCH[1]} quote=${BASH_REMATCH[2]} name=${BASH_REMATCH[3]}
      if [ "$quote" = '"' ]; then spelled="\"$name\""; else spelled="<$name>"; fi
      where="$file:$line includes $spelled"
      # Quoted names are looked up beside the file first, then from the root
      # (the one include folder); a relative spelling is read as a path.
      if [ "$quote" = '"' ] && { [[ $name == ./* || $name == ../* ]] || [ -e "$dir/$name" ]; }; then
        path=$(realpath -m --relative-to="$root" "$root/$dir/$name")
      else
        path=$name
      fi
      top=${path%%/*}
      lib=$(third_party_layer "$path")
      if [[ $path == ../* ]]; then
        bad "layer break: $where, out of the tree"
      elif is_in "$top" "$layers" && [ "$top" != "$path" ]; then
        is_in "$top" "$ok" || bad "layer break: $where (allowed: $ok)"
      elif is_in "$top" "$outside" && [ "$top" != "$path" ]; then
        bad "layer break: $where, from $top/ outside the game"
      elif [ -n "$lib" ]; then
        [ "$lib" = "$folder" ] || bad "layer break: $where, a third-party header only $lib/ links"
      elif [ "$top" != "$path" ] && { [ "$quote" = '"' ] || [ -d "$top" ]; }; then
        bad "layer break: $where, from unknown folder $top/"
      fi
      # Anything else is a standard or system header.
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$file" || true)
  done < <(sources "$folder")
done
[ $status -eq 0 ] && echo "layers hold: core -> config -> scene -> world -> game, config -> render; game, render -> app -> platform"
exit $status
