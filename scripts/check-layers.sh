#!/usr/bin/env bash
# The game's folders stand in layers, each using only those below it:
#   core -> config -> render -> scene -> world -> app
# (scene and world hold the game's objects and rules; world may use scene).
# Prints every include that reaches up or sideways and fails if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

allowed() {  # allowed FOLDER: the folders FOLDER may include from
  case $1 in
    core) echo "core" ;;
    config) echo "core config" ;;
    render) echo "core config render" ;;
    scene) echo "core config render scene" ;;
    world) echo "core config render scene world" ;;
    app) echo "core config render scene world app" ;;
  esac
}

status=0
for folder in core config render scene world app; do
  ok=$(allowed "$folder")
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#include "([^/"]+)\/.*/\1/' <<<"$hit")
    case " $ok " in
      *" $target "*) ;;
      *) echo "layer break: $file includes $target/ (allowed: $ok)"; status=1 ;;
    esac
  done < <(grep -HE '^#include "(core|config|render|scene|world|app)/' "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
done
[ $status -eq 0 ] && echo "layers hold: core -> config -> render -> scene -> world -> app"
exit $status
