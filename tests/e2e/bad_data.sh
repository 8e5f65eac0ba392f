#!/usr/bin/env bash
# Broken data files through the real game: each one gives its console lines at
# start-up, and the game still plays and exits 0 on Escape. One game per row;
# the row's file is spoiled in the private copy and put back afterwards.
# TALVIX_BIN runs another build of the game instead (e.g. a sanitizer build);
# BAD_DATA_ONLY=<regex> runs only the rows whose file/writer matches.
source "$(dirname "$0")/common.bash"
[ -n "${TALVIX_BIN:-}" ] && cp "$TALVIX_BIN" ./talvix

cfg_line="Config konnte nicht gelesen werden, verwende Standardwerte"

# Writers for the spoiled files: each writes its bytes to "$1".
garbage()   { python3 -c "import random,sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(20000)))" >"$1"; }
long_line() { python3 -c "import sys; sys.stdout.write('Breite:' + '8' * (10 * 1024 * 1024) + '\nHoehe:600\nBildwiederholrate:60\nVollbild:false\n')" >"$1"; }
one_line()  { printf 'Breite:1024 Hoehe:768 Bildwiederholrate:60 Vollbild:false' >"$1"; }
nul_bytes() { printf 'Breite:1024\nHoehe:768\nBildwiederholrate:60\nVollbild:fal\0se\n' >"$1"; }
missing()   { rm -f "$1"; }
empty()     { : >"$1"; }
truncated() { head -c "$(($(stat -c %s "$1.good") / 2))" "$1.good" >"$1"; }
# Cut inside a face line in the middle of the faces: "f 12/3/4 1" and no more.
cut_in_face() { python3 - "$1" <<'PY'
import sys
lines = open(sys.argv[1] + ".good").read().split("\n")
faces = [i for i, l in enumerate(lines) if l.startswith("f ")]
i = faces[len(faces) // 2]
open(sys.argv[1], "w").write("\n".join(lines[:i]) + "\n" + lines[i][: len(lines[i]) // 2])
PY
}
no_mesh()   { printf '# a model with a name and nothing in it\no nothing\ng nothing\n' >"$1"; }
quads()     { printf 'v 0 0 0\nv 4 0 0\nv 4 4 0\nv 0 4 0\nv 2 2 3\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\nf 1/1 2/2 5/3\nf 2/2 3/3 5/4 4/1 1/1\n' >"$1"; }
rgba32()    { convert -size 64x64 gradient:red-blue -alpha set -channel A -evaluate set 50% "PNG32:$1"; }
rgb48()     { convert -size 64x64 gradient:red-blue -depth 16 "PNG48:$1"; }
rgb565()    { convert -size 64x64 gradient:red-blue -define bmp:subtype=RGB565 "BMP3:$1"; }

# file | writer | the lines printed at start-up besides the GLEW status line,
# in order ("-" for none); the window then must be 800x600 for config rows.
# Texture rows: garbage is no image format at all, and as the name still says
# .jpg the loader tries JPEG and fails ("no dib"); rgba32 (32 bits a pixel),
# rgb48 (16 bits a channel) and rgb565 (16 bits a pixel) are PNG and BMP
# content under the .jpg name, and load. quads holds faces of four and five
# corners, which the importer cuts into triangles.
table=$(cat <<'ROWS'
config.cfg          | garbage   | CFG
config.cfg          | long_line | CFG
config.cfg          | one_line  | CFG
config.cfg          | nul_bytes | CFG
Objects/meteor.obj  | missing   | MODEL
Objects/meteor.obj  | empty     | MODEL
Objects/meteor.obj  | garbage   | MODEL
Objects/meteor.obj  | no_mesh   | MODEL
Objects/meteor.obj  | truncated | MODEL
Objects/meteor.obj  | cut_in_face | -
Objects/meteor.obj  | quads     | -
Textures/meteor.jpg | missing   | no dib;meteor.jpg: Texture couldn't be loaded!
Textures/meteor.jpg | empty     | no dib;meteor.jpg: Texture couldn't be loaded!
Textures/meteor.jpg | garbage   | no dib;meteor.jpg: Texture couldn't be loaded!
Textures/meteor.jpg | truncated | -
Textures/meteor.jpg | rgba32    | -
Textures/meteor.jpg | rgb48     | -
Textures/meteor.jpg | rgb565    | -
ROWS
)

failures=0
while IFS='|' read -r file writer expected; do
  file=$(echo $file); writer=$(echo $writer); expected=$(echo "$expected" | sed 's/^ *//; s/ *$//')
  name="$file/$writer"
  [[ "$name" =~ ${BAD_DATA_ONLY:-.} ]] || continue
  cp "$file" "$file.good" 2>/dev/null
  "$writer" "$file"

  # The meteor model is read twice: by the meteor field and by the crossing band.
  case "$expected" in
    CFG) want=("$cfg_line") ;;
    MODEL) want=("meteor.obj: Model couldn't be loaded!" "meteor.obj: Model couldn't be loaded!") ;;
    -) want=() ;;
    *) IFS=';' read -r -a want <<<"$expected" ;;
  esac

  start_game
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  keys space Up Up Up w
  sleep 1
  keys Escape
  wait_game 30

  problem=""
  [ "$game_rc" -eq 0 ] || problem="exit code $game_rc"
  # What start-up printed besides the GLEW status: every line before the
  # first key's line (the config line comes first, before the window exists).
  grep -q '^Status: Using GLEW ' out.txt || problem="${problem:+$problem; }no GLEW status line"
  got=$(sed '/^GAME STARTS$/,$d' out.txt | grep -v '^Status: Using GLEW ')
  printf -v expect_text '%s\n' "${want[@]}"
  [ "${#want[@]}" -eq 0 ] && expect_text=""
  [ "$got" = "${expect_text%$'\n'}" ] || problem="${problem:+$problem; }start-up printed [$got], expected [${expect_text%$'\n'}]"
  grep -qx 'GAME STARTS' out.txt || problem="${problem:+$problem; }no GAME STARTS"
  grep -qx 'PRESSED ESC: CLOSE THIS WINDOW NOW.' out.txt || problem="${problem:+$problem; }no Escape line"
  [ "$file" != config.cfg ] || [ "$geometry" = 800x600 ] || problem="${problem:+$problem; }window $geometry, expected 800x600"
  if [ -s err.txt ]; then problem="${problem:+$problem; }stderr: $(head -c 300 err.txt)"; fi

  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
  rm -f "$file"
  [ -e "$file.good" ] && mv "$file.good" "$file"
done <<<"$table"

[ "$failures" -eq 0 ] || { echo "$failures row(s) failed"; exit 1; }
echo "PASS"
