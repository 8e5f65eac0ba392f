#!/usr/bin/env bash
# The picture fills the window the game got, on a desktop with a window
# manager (a private Xvfb of 1280 x 1024 with openbox): a window larger than
# the screen, which the manager shrinks; full screen asked larger than the
# screen; a window the player resizes, and one maximised. In each the start
# screen is the title picture over the whole window, and a game started
# paused shows the corridor to the window's edges with the ship in the
# middle. Minimised, the game draws nothing and comes back drawing.
source "$(dirname "$0")/common.bash"

fdfile="$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
[ -s "$fdfile" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$fdfile")"
openbox >"$work/wm.txt" 2>&1 &
wm_pid=$!
trap 'cleanup; kill "$wm_pid" "$xvfb_pid" 2>/dev/null' EXIT
for _ in $(seq 1 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
wmctrl -m >/dev/null 2>&1 || fail "no window manager"

geometry() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# The start screen over the whole window: the title picture of either blink
# phase scaled to the window's size, at most 60 s after now.
expect_title_filling() {
  local deadline=$((SECONDS + 60)) size t d best
  while :; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    size=$(geometry)
    best=1
    if import -window "$window" "$work/shot.png" 2>/dev/null; then
      for t in startScreen startScreen_noText; do
        convert "Textures/$t.jpg" -resize "$size!" "$work/expected.png"
        d=$(compare -metric RMSE "$work/shot.png" "$work/expected.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
        best=$(python3 -c "import sys; print(min(float(sys.argv[1]), float(sys.argv[2] or 1)))" "$best" "$d")
      done
      python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) < 0.05 else 1)" "$best" && break
    fi
    [ $SECONDS -ge $deadline ] && fail "$1: the $size window does not show the title picture over all of it (RMSE $best)"
    sleep 0.3
  done
  echo "  start screen fills $size (RMSE $best)"
}

# The paused game: the ship at its start in the middle of the corridor.
# Its red stripes (nothing else at the start is that red) centred across the
# window and in its middle third from top to bottom; the window's left,
# right and bottom edges show the corridor, not black.
wait_line() {
  local deadline=$((SECONDS + 30))
  until grep -qx "$1" "$work/out.txt"; do
    [ $SECONDS -ge $deadline ] && fail "no line '$1'"
    sleep 0.2
  done
}
# Started, and paused once its first frames have lit the scene; the ship
# stands at its start (its speed starts at 0).
start_paused() {
  keys space
  wait_line 'GAME STARTS'
  sleep 0.5
  keys F6
  wait_line 'GAME PAUSED.'
}
expect_ship_centred() {
  sleep 1.5
  import -window "$window" "$work/running.png" 2>/dev/null || fail "screenshot failed"
  convert "$work/running.png" -depth 8 rgb:"$work/running.rgb"
  python3 - "$work/running.rgb" "$(geometry)" "$1" <<'PY' || fail "$1: the picture does not fill the window around the ship"
import sys
data = open(sys.argv[1], "rb").read()
w, h = map(int, sys.argv[2].split("x"))
assert len(data) == w * h * 3, "screenshot size"
px = lambda x, y: data[3 * (y * w + x):3 * (y * w + x) + 3]
xs, ys = [], []
for y in range(0, h, 2):
    for x in range(0, w, 2):
        r, g, b = px(x, y)
        if r > 170 and g < 80 and b < 80:
            xs.append(x); ys.append(y)
def edge(x0, x1, y0, y1):
    n = s = 0
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            s += sum(px(x, y)); n += 3
    return s / n / 255
band = max(4, w // 30), max(4, h // 30)
edges = {"left": edge(0, band[0], h // 3, h), "right": edge(w - band[0], w, h // 3, h),
         "bottom": edge(0, w, h - band[1], h)}
if not xs:
    sys.exit("no ship stripes in the picture")
cx, cy = sum(xs) / len(xs) / w, sum(ys) / len(ys) / h
print("  %s: %dx%d, ship at %.3f across, %.3f down; edges %s" % (
    sys.argv[3], w, h, cx, cy, " ".join("%s %.2f" % kv for kv in edges.items())))
ok = abs(cx - 0.5) < 0.03 and 1 / 3 < cy < 2 / 3 and min(edges.values()) > 0.08
sys.exit(0 if ok else 1)
PY
}

end_game() {
  keys Escape
  wait_game 20
  [ "$game_rc" -eq 0 ] || fail "$1: exit code $game_rc"
}

config() { printf 'Breite:%s\nHoehe:%s\nBildwiederholrate:60\nVollbild:%s\n' "$@" >config.cfg; }

# Larger than the screen: the manager gives less than asked.
config 2560 1440 false
start_game
for _ in $(seq 1 50); do [ "$(geometry)" != 2560x1440 ] && break; sleep 0.2; done
[ "$(geometry)" != 2560x1440 ] || fail "the window manager let a 2560x1440 window onto a 1280x1024 screen"
expect_title_filling "window shrunk by the manager"
start_paused
expect_ship_centred shrunk
end_game shrunk

# Full screen asked at 1920 x 1080 on the 1280 x 1024 screen.
config 1920 1080 true
start_game
[ "$(geometry)" = 1280x1024 ] || fail "full screen: window $(geometry), expected the screen's 1280x1024"
expect_title_filling "full screen"
start_paused
expect_ship_centred fullscreen
end_game fullscreen

# The player's own changes to an 800 x 600 window: resized on the start
# screen, maximised while playing, minimised and back.
config 800 600 false
start_game
expect_title_filling "800x600"
xdotool windowsize "$window" 1100 700
expect_title_filling "resized to 1100x700"
start_paused
expect_ship_centred resized
wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
sleep 1
[ "$(geometry)" != 1100x700 ] || fail "maximising did not change the window"
expect_ship_centred maximised
xdotool windowminimize "$window"
sleep 1
ticks=$(awk '{ print $14 + $15 }' "/proc/$game_pid/stat")
sleep 3
echo "  minimised: $(( $(awk '{ print $14 + $15 }' "/proc/$game_pid/stat") - ticks )) ticks of CPU in 3 s ($(getconf CLK_TCK) ticks a second)"
wmctrl -i -a "$window"
expect_ship_centred restored
# Squeezed to 2 x 2, the window keeps 4 pixels a side: every glow target,
# a quarter of the window, keeps one.
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
xdotool windowsize "$window" 2 2
sleep 1
size=$(geometry)
[ "${size%x*}" -ge 4 ] && [ "${size#*x}" -ge 4 ] || fail "the window was squeezed to $size"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when its window was squeezed"
! grep -q "FB error" "$work/out.txt" || fail "a target was incomplete after a resize"
end_game restored

# Without a window manager the smallest size is only a hint: squeezed to
# 2 x 2 the game draws nothing and prints nothing (no target is made without
# a pixel) until the window grows again, then draws the corridor as before.
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null || true
config 800 600 false
start_game
start_paused
xdotool windowsize "$window" 2 2
sleep 1
[ "$(geometry)" = 2x2 ] || fail "without a window manager: window $(geometry), expected 2x2"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when its window was squeezed to 2x2"
xdotool windowsize "$window" 800 600
expect_ship_centred "grown again from 2x2"
! grep -q "FB error" "$work/out.txt" || fail "a target was incomplete in a window squeezed without a window manager"
end_game "squeezed without a window manager"
echo "PASS"
