# Shared by the end-to-end scripts: a private copy of the run folder, the game
# started in it, and helpers to drive and read it.
set -uo pipefail

run_dir=${1:?usage: $0 <build/run folder>}
work=$(mktemp -d /tmp/talvix-e2e-XXXXXX)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$run_dir"/. "$work"/
rm -f "$work"/talvix_bench
cd "$work"
# A player's own config.cfg (~/.config/talvix) must not change what the tests
# see: the game looks for one in an empty folder of the test's own.
export XDG_CONFIG_HOME="$work/player-config"

fail() { echo "FAIL: $*"; echo "--- stdout"; cat "$work/out.txt" 2>/dev/null; echo "--- stderr"; cat "$work/err.txt" 2>/dev/null; exit 1; }

# Starts the game (./talvix, or the binary given) in the background with no
# standard input; its console goes to out.txt and err.txt in the folder the
# test started in, whatever folder the game itself is started in.
start_game() {
  local bin=${1:-./talvix}
  "$bin" >"$work/out.txt" 2>"$work/err.txt" </dev/null &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --name '^Talvix$' | head -n1)
  [ -n "$window" ] || fail "no Talvix window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.5
}

# Mean brightness of a region of a screenshot (0..1).
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]\n' info:; }
title_region=640x140+80+30   # the name at the top of the title picture (800x600 window)

# Waits until the window shows its first picture of the start screen (the
# title bright at the top; before the first frame the window is black), at
# most ${1:-60} seconds. A busy machine can take seconds for the first frame.
wait_start_screen() {
  local deadline=$((SECONDS + ${1:-60})) shot="$work/first.png" t
  while :; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its start screen"
    if import -window "$window" "$shot" 2>/dev/null; then
      t=$(mean "$shot" "$title_region")
      python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.1 else 1)" "$t" && return 0
    fi
    [ $SECONDS -ge $deadline ] && fail "no start screen after ${1:-60} s (title brightness ${t:-none})"
    sleep 0.2
  done
}

keys() {
  for k in "$@"; do
    xdotool key --delay 60 "$k"
    sleep 0.15
  done
}

# Waits for the game to end; sets game_rc.
wait_game() {
  local deadline=$((SECONDS + ${1:-20}))
  while kill -0 "$game_pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the game did not exit"
    sleep 0.1
  done
  wait "$game_pid"; game_rc=$?
  game_pid=""
}

# Asserts that the lines appear in out.txt in this order.
expect_lines_in_order() {
  python3 - "$work/out.txt" "$@" <<'PY' || fail "console lines missing or out of order"
import sys
lines = open(sys.argv[1]).read().split("\n")
pos = 0
for want in sys.argv[2:]:
    try:
        pos = lines.index(want, pos) + 1
    except ValueError:
        print("missing after line %d: %r" % (pos, want))
        sys.exit(1)
PY
}

# Plays an installed game: starts BIN from an empty folder that holds none of
# the game's data, waits for the start screen and checks it is the installed
# title picture (DATA_DIR/Textures, with or without its blinking line), runs
# check_installed_window when the test defines it, then Escape must end the
# game with exit code 0 and nothing reported missing.
play_installed() {
  local bin=$1 data=$2 elsewhere="$work/elsewhere-$RANDOM"
  mkdir -p "$elsewhere"
  pushd "$elsewhere" >/dev/null || fail "no folder $elsewhere"
  start_game "$bin"
  popd >/dev/null || true
  wait_start_screen 60
  import -window "$window" "$work/installed.png" 2>/dev/null || fail "screenshot failed"
  local size best=1 t d
  size=$(identify -format '%wx%h' "$work/installed.png")
  for t in startScreen startScreen_noText; do
    convert "$data/Textures/$t.jpg" -resize "$size!" "$work/expected.png" || fail "cannot read $data/Textures/$t.jpg"
    d=$(compare -metric RMSE "$work/installed.png" "$work/expected.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    echo "start screen against $t.jpg: RMSE ${d:-?}"
    best=$(python3 -c "import sys; print(min(float(sys.argv[1]), float(sys.argv[2] or 1)))" "$best" "$d")
  done
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.05 else 1)" "$best" \
    || fail "the window does not show the installed start screen (RMSE $best)"
  if declare -F check_installed_window >/dev/null; then check_installed_window; fi
  keys Escape
  wait_game 20
  [ "$game_rc" -eq 0 ] || fail "exit code $game_rc, expected 0"
  ! grep -E "couldn't be loaded|fail to open|Failed to" "$work/out.txt" || fail "the installed game missed some of its data"
  [ -z "$(ls -A "$elsewhere")" ] || fail "the game wrote into the folder it was started in: $(ls -A "$elsewhere")"
}

# The window's class and icon against an installed launcher and icon theme:
# WM_CLASS's class is the launcher's StartupWMClass, and every picture of
# _NET_WM_ICON is, pixel for pixel, the hicolor icon of its size.
check_window_class_and_icon() {
  local desktop=$1 icons=$2 wm_class startup
  wm_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
  startup=$(sed -n 's/^StartupWMClass=//p' "$desktop")
  [ -n "$startup" ] && [ "$wm_class" = "$startup" ] || fail "window class '$wm_class', launcher's StartupWMClass '$startup'"
  xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON >"$work/icon.txt" || fail "no _NET_WM_ICON"
  python3 - "$work/icon.txt" "$icons" <<'PY' || fail "the window's icon is not the installed icon"
import subprocess, sys
text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit("no icon on the window: " + text.strip())
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
sizes = []
while values:
    w, h = values[0], values[1]
    argb, values = values[2:2 + w * h], values[2 + w * h:]
    png = "%s/%dx%d/apps/io.github.talvix.Talvix.png" % (sys.argv[2], w, h)
    rgba = subprocess.run(["convert", png, "-depth", "8", "rgba:-"], check=True, capture_output=True).stdout
    want = [(rgba[i + 3] << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2] for i in range(0, len(rgba), 4)]
    if argb != want:
        sys.exit("%dx%d differs from %s in %d pixels" % (w, h, png, sum(a != b for a, b in zip(argb, want))))
    sizes.append(w)
print("window icon sizes", sizes, "match the installed icons")
if not sizes or min(sizes) > 32:
    sys.exit("no small picture for the title bar")
PY
}
