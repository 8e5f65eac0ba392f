#!/usr/bin/env bash
# scripts/check-layers.sh on trees of its own: a clean one, with every spelling
# that is allowed, passes; each bad file added to it on its own fails, with the
# line that names it.
set -uo pipefail
script=${1:?usage: $0 <scripts/check-layers.sh>}
work=$(mktemp -d /tmp/talvix-layers-XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

put() {  # put TREE FILE TEXT
  mkdir -p "$(dirname "$1/$2")"
  printf '%s\n' "$3" >"$1/$2"
}

clean=$work/clean
for layer in core config render scene world game app platform; do put "$clean" "$layer/Base.h" '#pragma once'; done
put "$clean" core/Math.cpp '#include "core/Base.h"
#include <cmath>
#include <vector>'
put "$clean" render/Gl.h '#include <GL/glew.h>
#include <FreeImage.h>
#include "config/Base.h"'
put "$clean" render/gl/Buffer.h '#include "render/Gl.h"'
put "$clean" render/ModelImport.cpp '#include <assimp/scene.h>
#include "render/gl/Buffer.h"'
put "$clean" world/Meteor.cpp '#include <core/Base.h>
#include "../scene/Base.h"
#include "Base.h"
#  include "config/Base.h"'
put "$clean" game/Gameplay.cpp '#include "world/Base.h"
#include <scene/Base.h>'
put "$clean" app/Game.cpp '#include "game/Base.h"
#include "render/Gl.h"'
put "$clean" platform/Platform.cpp '#include <GLFW/glfw3.h>
#include "app/Base.h"'
put "$clean" tests/test_app.cpp '#include "platform/Platform.cpp"'
put "$clean" tools/autopilot/Autopilot.h '#include "game/Base.h"'
put "$clean" build-asan/generated/Icon.cpp '#include "tests/test_app.cpp"'
put "$clean" docs/pictures/notes.txt 'not code'

out=$(bash "$script" "$clean" 2>&1)
if [ $? -ne 0 ]; then
  echo "FAIL: the clean tree did not pass:"; echo "$out"; failures=$((failures + 1))
fi

# file | its text | what the script must say
cases=(
  'core/Bad.h|#include <app/Game.h>|core/Bad.h:1 includes <app/Game.h> (allowed: core)'
  'world/Bad.cpp|#include "../app/Game.h"|world/Bad.cpp:1 includes "../app/Game.h" (allowed: core config scene world)'
  'scene/Sideways.cpp|#include "world/MeteorField.h"|scene/Sideways.cpp:1 includes "world/MeteorField.h" (allowed: core config scene)'
  'render/gl/Deep.h|  #  include <scene/Ship.h>|render/gl/Deep.h:1 includes <scene/Ship.h>'
  'config/Up.cpp|#include "../../outside.h"|config/Up.cpp:1 includes "../../outside.h", out of the tree'
  'app/Test.cpp|#include "tests/gl/GlContext.h"|from tests/ outside the game'
  'app/Keys.cpp|#include "input/Keys.h"|from unknown folder input/'
  'input/Keys.h|#pragma once|unknown folder: input/ holds sources'
  'world/Window.cpp|#include <GLFW/glfw3.h>|world/Window.cpp:1 includes <GLFW/glfw3.h>, a third-party header only platform/ links'
  'app/KeyHandler.cpp|#include <GLFW/glfw3.h>|app/KeyHandler.cpp:1 includes <GLFW/glfw3.h>, a third-party header only platform/ links'
  'scene/Draw.h|#include <GL/glew.h>|scene/Draw.h:1 includes <GL/glew.h>, a third-party header only render/ links'
  # The rules never reach the renderer, however the include is spelled.
  'scene/Mesh.cpp|#include "render/Gl.h"|scene/Mesh.cpp:1 includes "render/Gl.h" (allowed: core config scene)'
  'world/Looks.h|#include <render/Gl.h>|world/Looks.h:1 includes <render/Gl.h> (allowed: core config scene world)'
  'world/deep/Field.cpp|#include "../../render/gl/Buffer.h"|world/deep/Field.cpp:1 includes "../../render/gl/Buffer.h" (allowed: core config scene world)'
  'scene/Pose.cpp| # include "../render/Gl.h" // the GPU|scene/Pose.cpp:1 includes "../render/Gl.h" (allowed: core config scene)'
  'game/Gameplay.h|#include "render/Gl.h"|game/Gameplay.h:1 includes "render/Gl.h" (allowed: core config scene world game)'
  # ... nor the renderer the rules.
  'render/Frame.cpp|#include "world/Base.h"|render/Frame.cpp:1 includes "world/Base.h" (allowed: core config render)'
  'app/Game.cpp|#include "platform/Base.h"|app/Game.cpp:1 includes "platform/Base.h"'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file text expected <<<"$entry"
  tree=$work/case
  rm -rf "$tree"
  cp -r "$clean" "$tree"
  put "$tree" "$file" "$text"
  out=$(bash "$script" "$tree" 2>&1)
  status=$?
  if [ $status -eq 0 ]; then
    echo "FAIL: $file ($text) passed"; failures=$((failures + 1))
  elif ! grep -qF -- "$expected" <<<"$out"; then
    echo "FAIL: $file ($text): expected \"$expected\", got:"; echo "$out"; failures=$((failures + 1))
  fi
done

[ $failures -eq 0 ] && echo "check-layers: the clean tree passes, ${#cases[@]} bad trees fail"
exit $((failures > 0))
