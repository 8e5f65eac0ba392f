#!/usr/bin/env bash
# Broken and hostile data through the real game: each row spoils one file in
# the private copy (or sets up the run), starts the game, drives it, and
# checks the console lines, the exit code and that the row ended within its
# wall-clock bound (a hang or a minutes-long load fails the row). The file is
# put back afterwards.
# TALVIX_BIN runs another build of the game instead (e.g. a sanitizer build);
# BAD_DATA_ONLY=<regex> runs only the rows whose file/writer matches.
source "$(dirname "$0")/common.bash"
[ -n "${TALVIX_BIN:-}" ] && cp "$TALVIX_BIN" ./talvix

cfg_line="Config konnte nicht gelesen werden, verwende Standardwerte"
size_line="Fenstergroesse %s x 600 nicht moeglich: Breite und Hoehe muessen zwischen 4 und 16384 liegen (die Glow-Ziele sind 1/4 so gross und brauchen ein Pixel)"

# Writers for the spoiled files: each writes its bytes to "$1". Writers for
# the file "-" set up the run instead (game_env: environment of the game).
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
# Formats FreeImage can decode and the game does not ship, under the .jpg name.
psd()       { convert -size 64x64 gradient:red-blue "PSD:$1"; }
dds()       { convert -size 64x64 gradient:red-blue "DDS:$1"; }
pcx()       { convert -size 64x64 gradient:red-blue "PCX:$1"; }
xbm()       { convert -size 64x64 gradient:red-blue "XBM:$1"; }
# A 16 x 16 JPEG whose header says 60000 x 60000.
jpeg_60000() { convert -size 16x16 xc:gray "JPEG:$1" && python3 - "$1" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
i = 2
while data[i + 1] not in (0xC0, 0xC1, 0xC2):
    i += 2 + struct.unpack(">H", data[i + 2:i + 4])[0]
data[i + 5:i + 9] = struct.pack(">HH", 60000, 60000)
open(sys.argv[1], "wb").write(data)
PY
}
width_value() { printf 'Breite:%s\nHoehe:600\nBildwiederholrate:60\nVollbild:false\n' "$2" >"$1"; }
negative_width()   { width_value "$1" -800; }
width_2147483647() { width_value "$1" 2147483647; }
thousands_width()  { width_value "$1" 1.024; }  # meant 1024, read as 1
fifo()        { rm -f "$1"; mkfifo "$1"; }
directory()   { rm -f "$1"; mkdir "$1"; }
sparse_100mb() { rm -f "$1"; truncate -s 100M "$1"; }
# The good model and one more line: a face of 10 MB of corners, a vertex with
# a number of 10 MB, a face of 20,000 corners (100 KB, under the size limit).
face_line_10mb() { cp "$1.good" "$1"; python3 -c "import sys; sys.stdout.write('f ' + ' '.join(str(1 + i % 40) for i in range(3_700_000)) + '\n')" >>"$1"; }
number_10mb()    { cp "$1.good" "$1"; python3 -c "import sys; sys.stdout.write('v 1 2 ' + '7' * (10 * 1024 * 1024) + '\n')" >>"$1"; }
long_face()      { cp "$1.good" "$1"; python3 -c "import sys; sys.stdout.write('f ' + ' '.join(str(1 + i % 40) for i in range(20000)) + '\n')" >>"$1"; }
gl_1_0()         { game_env=(MESA_GL_VERSION_OVERRIDE=1.0); }
closed_console() { :; }
untouched()      { :; }
closed_stdout()  { :; }
stuck_console()  { :; }
# A whole data set of someone else's in the folder the game is started in:
# a fragment shader that does not compile and a 640 x 480 config.cfg. The
# game must read its own data beside it and never these.
planted_data() {
  mkdir -p planted/Objects planted/Textures
  cp blinphong.vert planted/
  printf '#version 330 core\n#error planted shader\n' >planted/blinphong.frag
  printf 'Breite:640\nHoehe:480\nBildwiederholrate:60\nVollbild:false\n' >planted/config.cfg
  game_cwd=planted
}
# A 530-byte run-length BMP of 2048 x 2048 (the largest side allowed) that
# ends at once: every texture one, 14 x 4 Mpixels against a budget of 16.
rle4_2048() { python3 - "$1" <<'PY'
import struct, sys
palette = b"".join(struct.pack("<BBBB", 16 * i, 255 - 16 * i, 8 * i, 0) for i in range(16))
runs = b"\x00\x01" + b"\x00" * 400  # end of bitmap, then padding
info = struct.pack("<IiiHHIIiiII", 40, 2048, 2048, 1, 4, 2, len(runs), 2835, 2835, 16, 0)
offset = 14 + len(info) + len(palette)
header = b"BM" + struct.pack("<IHHI", offset + len(runs), 0, 0, offset)
open(sys.argv[1], "wb").write(header + info + palette + runs)
PY
}
# A 16-bit BMP with colour masks, cut inside the masks (60 bytes).
bmp_cut_in_masks() { python3 - "$1" <<'PY'
import struct, sys
info = struct.pack("<IiiHHIIiiII", 40, 4, 3, 1, 16, 3, 24, 2835, 2835, 0, 0)
masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
pixels = bytes(range(24))
offset = 14 + len(info) + len(masks)
data = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + masks + pixels
open(sys.argv[1], "wb").write(data[:60])
PY
}
# meteor.obj of 11,000 parts in 240 KB, each "usemtl mN" and one face.
usemtl_pairs() { python3 -c "
import sys
sys.stdout.write('v 0 0 0\nv 1 0 0\nv 0 1 0\n' + ''.join('usemtl m%d\nf 1 2 3\n' % i for i in range(11000)))" >"$1"; }
# meteor.obj of 5,000 triangles in a strip (150 KB).
triangles_5000() { python3 -c "
import sys
sys.stdout.write(''.join('v %d %d 0\n' % (i, i % 2) for i in range(5002)) + ''.join('f %d %d %d\n' % (i, i + 1, i + 2) for i in range(1, 5001)))" >"$1"; }
# Vertex shaders a size limit lets through that the GL driver cannot cope
# with: 16 macros, each doubling the sum before, give 65,536 terms from 365
# bytes (its compiler recurses until its stack runs out); 16 functions,
# each calling the one before twice, 65,536 inlined copies from 924 bytes
# (its linker works on them for minutes). The link's limit is processor
# time, so on a loaded machine it ends later on the clock: 27 s at load 7.6
# on 2 cores, over 60 s at load 11; the row's bound is 180 s, a hang's
# limit, not a speed's.
macro_doubling() { python3 -c "
import sys
sys.stdout.write('#version 330 core\n#define A0 1.0\n' + ''.join('#define A%d A%d+A%d\n' % (i, i - 1, i - 1) for i in range(1, 17))
                 + 'void main() { gl_Position = vec4(A16); }\n')" >"$1"; }
function_doubling() { python3 -c "
import sys
sys.stdout.write('#version 330 core\nfloat f0(float x) { return x * 1.0001; }\n'
                 + ''.join('float f%d(float x) { return f%d(x) + f%d(x + 1.0); }\n' % (i, i - 1, i - 1) for i in range(1, 17))
                 + 'void main() { gl_Position = vec4(f16(1.0)); }\n')" >"$1"; }
# Models with nothing to draw: three corners as points, as a polyline of two
# lines, and with no face at all.
points_only()   { printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n' >"$1"; }
lines_only()    { printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n' >"$1"; }
vertices_only() { printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\n' >"$1"; }
# The good model with classic Mac line ends only.
cr_only() { tr '\n' '\r' <"$1.good" >"$1"; }

# file | writer | drive | lines | exit | seconds | peak
# file: one file, a glob of files (each spoiled the same way), or "-".
# drive: play (Space, Up x3, W, Escape), duck (Space, frame-rate report,
# pause, the secret sequence, the picture unchanged, Escape), closed (the console piped into "head -n1", so it is closed after
# the first line; Space, Escape), none (no window: the game ends by itself).
# lines: what start-up printed besides the GLEW status line, in order ("-"
# for none; for config rows the window must then be 800x600); after " > ",
# lines that must follow in order later. A line ending in * matches by its
# start; "2>" marks a line of standard error (any other stderr fails).
# CFG is the config line; MODEL[:reason] the meteor model's lines, printed
# twice (the meteor field and the crossing band each read it); NODATA the
# line naming the folders tried when none holds a whole data set (a shader
# that is no file leaves the run folder without one); BUDGET:name
# a texture's lines when the textures before it used up the pixel budget.
# peak: "-", or +N: the game's peak resident memory may be at most N MB over
# that of the untouched game (the first row, which always runs), read from
# /proc just before Escape.
# stdout (drive): standard input and output closed (2>: stderr still read);
# Space, Escape. stuck: standard output a pipe of one page (4 KB) that
# nobody reads while the game runs; Space, the frame-rate report and 300
# presses of F4 (600 lines, 10 KB), then Escape must still end the game;
# what the pipe holds is read after the exit.
# Texture rows: garbage is no image format at all, and as the name still says
# .jpg the loader tries JPEG and fails ("no dib"); rgba32 (32 bits a pixel),
# rgb48 (16 bits a channel) and rgb565 (16 bits a pixel) are PNG and BMP
# content under the .jpg name, and load. quads holds faces of four and five
# corners, which the importer cuts into triangles.
table=$(cat <<'ROWS'
-                   | untouched        | play   | - | 0 | 60 | -
config.cfg          | garbage          | play   | CFG | 0 | 60 | -
config.cfg          | long_line        | play   | CFG | 0 | 60 | -
config.cfg          | one_line         | play   | CFG | 0 | 60 | -
config.cfg          | nul_bytes        | play   | CFG | 0 | 60 | -
config.cfg          | sparse_100mb     | play   | CFG | 0 | 60 | -
config.cfg          | fifo             | play   | - | 0 | 60 | -
config.cfg          | negative_width   | none   | SIZE:-800 | 255 | 30 | -
config.cfg          | width_2147483647 | none   | SIZE:2147483647 | 255 | 30 | -
config.cfg          | thousands_width  | none   | SIZE:1 | 255 | 30 | -
blinphong.vert      | directory        | none   | NODATA;fail to open file: blinphong.vert | 255 | 30 | -
blinphong.frag      | fifo             | none   | NODATA;fail to open file: blinphong.frag | 255 | 30 | -
blinphong.vert      | macro_doubling   | none   | blinphong.vert: Failed to compile shader: the GL driver crashed compiling it | 255 | 30 | -
blinphong.vert      | function_doubling | none  | Failed to link shader program (blinphong.vert, blinphong.frag): not linked after 10 s | 255 | 180 | -
-                   | closed_stdout    | stdout | - | 0 | 60 | -
-                   | gl_1_0           | none   | OpenGL 3.3 functions missing: *;2>Error: * | 255 | 30 | -
-                   | closed_console   | closed | - | 0 | 60 | -
-                   | stuck_console    | stuck  | - | 0 | 60 | -
-                   | planted_data     | play   | - | 0 | 60 | -
Objects/meteor.obj  | missing          | play   | MODEL | 0 | 60 | -
Objects/meteor.obj  | empty            | play   | MODEL | 0 | 60 | -
Objects/meteor.obj  | garbage          | play   | MODEL | 0 | 60 | -
Objects/meteor.obj  | no_mesh          | play   | MODEL | 0 | 60 | -
Objects/meteor.obj  | truncated        | play   | MODEL | 0 | 60 | -
Objects/meteor.obj  | cut_in_face      | play   | - | 0 | 60 | -
Objects/meteor.obj  | quads            | play   | - | 0 | 60 | -
Objects/meteor.obj  | fifo             | play   | MODEL:not a regular file | 0 | 60 | -
Objects/meteor.obj  | face_line_10mb   | play   | MODEL:larger than 262144 bytes | 0 | 60 | -
Objects/meteor.obj  | number_10mb      | play   | MODEL:larger than 262144 bytes | 0 | 60 | -
Objects/meteor.obj  | long_face        | play   | MODEL:a line longer than 4096 bytes | 0 | 60 | -
Objects/meteor.obj  | usemtl_pairs     | play   | MODEL:11000 object, group and material lines, over the limit of 64 | 0 | 60 | +60
Objects/meteor.obj  | triangles_5000   | play   | MODEL:5000 triangles, over the limit of 1024 for a meteor model | 0 | 60 | -
Objects/meteor.obj  | cr_only          | play   | - | 0 | 60 | -
Objects/meteor.obj  | points_only      | play   | MODEL:no triangles, only 3 points: nothing to draw | 0 | 60 | -
Objects/meteor.obj  | lines_only       | play   | MODEL:no triangles, only 2 lines: nothing to draw | 0 | 60 | -
Objects/meteor.obj  | vertices_only    | play   | MODEL:no faces, nothing to draw | 0 | 60 | -
Objects/duck.obj    | missing          | duck   | - > KONAMI!;duck.obj: Model couldn't be loaded! | 0 | 60 | -
Objects/duck.obj    | points_only      | duck   | - > KONAMI!;duck.obj: no triangles, only 3 points: nothing to draw;duck.obj: Model couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | missing          | play   | no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | empty            | play   | no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | garbage          | play   | no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | truncated        | play   | - | 0 | 60 | -
Textures/meteor.jpg | rgba32           | play   | - | 0 | 60 | -
Textures/meteor.jpg | rgb48            | play   | - | 0 | 60 | -
Textures/meteor.jpg | rgb565           | play   | - | 0 | 60 | -
Textures/meteor.jpg | psd              | play   | meteor.jpg: PSD images are not read, only JPEG, PNG and BMP;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | dds              | play   | meteor.jpg: DDS images are not read, only JPEG, PNG and BMP;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | pcx              | play   | meteor.jpg: PCX images are not read, only JPEG, PNG and BMP;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | xbm              | play   | meteor.jpg: XBM images are not read, only JPEG, PNG and BMP;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | jpeg_60000       | play   | meteor.jpg: 60000 x 60000 pixels, over the largest texture side *;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/meteor.jpg | bmp_cut_in_masks | play   | meteor.jpg: a BMP cut short: its colour masks end past the file's 60 bytes;no dib;meteor.jpg: Texture couldn't be loaded! | 0 | 60 | -
Textures/*          | rle4_2048        | play   | BUDGET:talvix2.jpg;BUDGET:talvix2_NRM.jpg;BUDGET:glowMap.jpg;BUDGET:startScreen.jpg;BUDGET:startScreen_noText.jpg;BUDGET:win.jpg;BUDGET:loose.jpg;BUDGET:duck.png;BUDGET:floor_07.jpg;BUDGET:floor_07_NRM.jpg | 0 | 90 | +120
ROWS
)

# Expands the shorthands of a lines field (";"-separated) into the array named $2.
expand_lines() {
  local -n into=$2
  into=()
  [ "$1" = "-" ] && return
  local item items
  IFS=';' read -r -a items <<<"$1"
  for item in "${items[@]}"; do
    case "$item" in
      CFG) into+=("$cfg_line") ;;
      NODATA) into+=("Game data (blinphong.vert, blinphong.frag, Objects/, Textures/) not found in: $work, *") ;;
      SIZE:*) into+=("$(printf "$size_line" "${item#SIZE:}")") ;;
      MODEL*)
        local reason=${item#MODEL}
        for _ in 1 2; do
          [ -n "$reason" ] && into+=("meteor.obj: ${reason#:}")
          into+=("meteor.obj: Model couldn't be loaded!")
        done ;;
      BUDGET:*)
        into+=("${item#BUDGET:}: 2048 x 2048 pixels, over the 0 left of the 16777216-pixel budget of all textures"
               "no dib" "${item#BUDGET:}: Texture couldn't be loaded!") ;;
      *) into+=("$item") ;;
    esac
  done
}

# True when the line matches the wanted one (a trailing * matches the rest).
line_matches() { if [[ "$2" == *'*' ]]; then [[ "$1" == "${2%\*}"* ]]; else [ "$1" = "$2" ]; fi; }

launch() {
  if [ "$drive" = closed ]; then
    env ${game_env[@]+"${game_env[@]}"} ./talvix 2>err.txt </dev/null > >(head -n1 >out.txt) &
  elif [ "$drive" = stuck ]; then
    rm -f stuck.fifo && mkfifo stuck.fifo
    exec 7<>stuck.fifo  # a reader that never reads, so writes block instead of failing
    python3 -c "import fcntl, os; fcntl.fcntl(os.open('stuck.fifo', os.O_RDWR), 1031, 4096)"  # F_SETPIPE_SZ
    env ${game_env[@]+"${game_env[@]}"} ./talvix >stuck.fifo 2>err.txt </dev/null &
  elif [ "$drive" = stdout ]; then
    env ${game_env[@]+"${game_env[@]}"} ./talvix 2>err.txt <&- >&- &
  else
    (cd "$game_cwd" && exec env ${game_env[@]+"${game_env[@]}"} "$work/talvix") >out.txt 2>err.txt </dev/null &
  fi
  game_pid=$!
  started=$SECONDS
}

# Waits for the game's window to be shown and to hold the keyboard focus (a
# slow start, as under the sanitizers, must not lose the first keys); false
# when that does not happen within the row's bound.
await_window() {
  window=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^Talvix$' 2>/dev/null | head -n1)
  [ -n "$window" ] || return 1
  while [ "$(xdotool getwindowfocus 2>/dev/null)" != "$window" ]; do
    [ $((SECONDS - started)) -lt "$seconds" ] || return 1
    xdotool windowfocus "$window" 2>/dev/null
    sleep 0.2
  done
}

# Pixels that differ between two screenshots (a failed comparison counts all).
pixels_changed() {
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
  [[ "$n" =~ ^[0-9]+$ ]] && echo "$n" || echo 999999999
}

# Waits for n more frame-rate reports (one a second with F2 on); false when
# they do not come within the row's bound.
await_reports() {
  local until=$(( $(grep -c ' FPS | ' out.txt 2>/dev/null) + $1 ))
  while [ "$(grep -c ' FPS | ' out.txt 2>/dev/null)" -lt "$until" ]; do
    [ $((SECONDS - started)) -lt "$seconds" ] || return 1
    sleep 0.2
  done
}

# Waits until the console has printed the line (the game has read the key
# that prints it); false when not within the row's bound.
await_line() {
  until grep -qxF "$1" out.txt 2>/dev/null; do
    [ $((SECONDS - started)) -lt "$seconds" ] || return 1
    sleep 0.2
  done
}

# Waits for the game to end within the row's bound; sets game_rc (-1: killed).
await_exit() {
  while kill -0 "$game_pid" 2>/dev/null; do
    if [ $((SECONDS - started)) -ge "$seconds" ]; then
      kill -9 "$game_pid" 2>/dev/null
      wait "$game_pid" 2>/dev/null
      game_pid=""
      game_rc=-1
      return
    fi
    sleep 0.1
  done
  wait "$game_pid"; game_rc=$?
  game_pid=""
}

# Peak resident memory of the running game so far, in MB.
peak_mb() { awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$game_pid/status" 2>/dev/null; }

failures=0
baseline_mb=""
while IFS='|' read -r file writer drive lines want_rc seconds peak; do
  file=$(sed "s/^ *//; s/ *$//" <<<"$file"); writer=$(echo $writer); drive=$(echo $drive)
  want_rc=$(echo $want_rc); seconds=$(echo $seconds); peak=$(echo $peak)
  lines=$(echo "$lines" | sed 's/^ *//; s/ *$//')
  name="$file/$writer"
  [[ "$name" =~ ${BAD_DATA_ONLY:-.} ]] || [ "$writer" = untouched ] || continue
  game_env=()
  game_cwd=.  # the folder the game is started in
  files=()
  if [ "$file" != - ]; then
    for f in $file; do
      files+=("$f")
      cp "$f" "$f.good" 2>/dev/null
      "$writer" "$f"
    done
  else
    "$writer"
  fi
  expand_lines "${lines%% > *}" want
  later=()
  [[ "$lines" == *' > '* ]] && expand_lines "${lines#* > }" later

  problem=""
  note() { problem="${problem:+$problem; }$*"; }
  rm -f out.txt err.txt
  launch
  geometry=""
  row_peak=""
  if [ "$drive" = none ]; then
    :
  elif await_window; then
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    case "$drive" in
      play) keys space Up Up Up w ;;
      duck)
        # Paused, the picture stays the same frame after frame but for the
        # turning lives spheres (a few hundred pixels), and the swap still
        # runs: a model that cannot be read must leave the meteors drawn
        # (invisible meteors change some 80,000 pixels). The frame-rate
        # report (F2) tells when frames after a key have been shown.
        keys space F2 F6
        await_line "GAME PAUSED." || note "the game did not pause"
        await_reports 2 || note "no frames after the pause"
        import -window "$window" before.png 2>/dev/null || note "screenshot failed"
        keys Right Right Left Left Down Up Down Up x s
        await_line "duck.obj: Model couldn't be loaded!" || note "no swap"
        await_reports 2 || note "no frames after the swap"
        import -window "$window" after.png 2>/dev/null || note "screenshot failed"
        changed=$(pixels_changed before.png after.png)
        [ "$changed" -lt 5000 ] || note "$changed pixels changed after the failed swap" ;;
      closed|stdout) keys space ;;
      stuck)
        keys space F2
        # shellcheck disable=SC2046
        xdotool key --delay 20 $(printf 'F4 %.0s' $(seq 300)) ;;
    esac
    # A few running frames before the peak memory is read: the console tells
    # when the game has started; a closed console cannot, and gets a second.
    case "$drive" in
      play) await_line "GAME STARTS" || note "the game did not start"; sleep 0.3 ;;
      duck) sleep 0.3 ;;
      *) sleep 1 ;;
    esac
    row_peak=$(peak_mb)
    keys Escape
  else
    note "no Talvix window within $seconds s"
  fi
  await_exit
  [ "$game_rc" = -1 ] && note "still running after $seconds s"
  [ "$game_rc" = -1 ] || [ "$game_rc" -eq "$want_rc" ] || note "exit code $game_rc, expected $want_rc"
  # head, in the closed-console row, may still be writing its line.
  if [ "$drive" = closed ]; then
    for _ in $(seq 1 20); do [ -s out.txt ] && break; sleep 0.1; done
  fi
  if [ "$drive" = stuck ]; then
    timeout 1 cat <&7 >out.txt  # the pipe never ends: it has a writer while this shell holds it
    exec 7<&-
    rm -f stuck.fifo
  fi

  # What start-up printed besides the GLEW status: every line before the
  # first key's line (the config line comes first, before the window exists).
  mapfile -t got < <(sed '/^GAME STARTS$/,$d' out.txt 2>/dev/null | grep -v '^Status: Using GLEW ')
  mapfile -t got_err < <(cat err.txt 2>/dev/null)
  want_out=() want_err=()
  for w in "${want[@]}"; do
    if [[ "$w" == '2>'* ]]; then want_err+=("${w#2>}"); else want_out+=("$w"); fi
  done
  same=1
  [ "${#got[@]}" -eq "${#want_out[@]}" ] || same=0
  for i in "${!want_out[@]}"; do line_matches "${got[$i]:-}" "${want_out[$i]}" || same=0; done
  [ "$same" = 1 ] || note "start-up printed [$(printf '%s\n' "${got[@]}")], expected [$(printf '%s\n' "${want_out[@]}")]"
  same=1
  [ "${#got_err[@]}" -eq "${#want_err[@]}" ] || same=0
  for i in "${!want_err[@]}"; do line_matches "${got_err[$i]:-}" "${want_err[$i]}" || same=0; done
  [ "$same" = 1 ] || note "stderr: $(head -c 300 err.txt 2>/dev/null)"
  if [ "${#later[@]}" -gt 0 ]; then
    python3 - "${later[@]}" <<'PY' || note "missing later, in order: ${later[*]}"
import sys
lines = open("out.txt").read().split("\n")
pos = 0
for want in sys.argv[1:]:
    try:
        pos = lines.index(want, pos) + 1
    except ValueError:
        sys.exit(1)
PY
  fi
  case "$drive" in
    play|duck)
      grep -q '^Status: Using GLEW ' out.txt || note "no GLEW status line"
      grep -qx 'GAME STARTS' out.txt || note "no GAME STARTS"
      grep -qx 'PRESSED ESC: CLOSE THIS WINDOW NOW.' out.txt || note "no Escape line"
      { [ "$file" != config.cfg ] && [ "$game_cwd" = . ]; } || [ "$geometry" = 800x600 ] \
        || note "window $geometry, expected 800x600" ;;
    closed)
      grep -q '^Status: Using GLEW ' out.txt || note "the first line was not the GLEW status" ;;
    stuck)
      grep -q '^Status: Using GLEW ' out.txt || note "no GLEW status line"
      grep -qx 'GAME STARTS' out.txt || note "no GAME STARTS" ;;
  esac

  if [ "$writer" = untouched ]; then
    baseline_mb=$row_peak
    [ -n "$baseline_mb" ] || note "no peak memory read"
  elif [ "$peak" != - ]; then
    if [ -z "$row_peak" ] || [ -z "$baseline_mb" ]; then
      note "no peak memory read"
    elif [ "$row_peak" -gt $((baseline_mb + ${peak#+})) ]; then
      note "peak memory $row_peak MB, over the untouched game's $baseline_mb MB $peak"
    fi
  fi

  if [ -n "$problem" ]; then
    echo "FAIL $name ($((SECONDS - started)) s): $problem"
    failures=$((failures + 1))
  else
    echo "ok   $name ($((SECONDS - started)) s${row_peak:+, peak $row_peak MB})"
  fi
  for f in ${files[@]+"${files[@]}"}; do
    rm -rf "$f"
    [ -e "$f.good" ] && mv "$f.good" "$f"
  done
done <<<"$table"

[ "$failures" -eq 0 ] || { echo "$failures row(s) failed"; exit 1; }
echo "PASS"
