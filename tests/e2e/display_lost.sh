#!/usr/bin/env bash
# The display's end while the game runs ends it with one talvix: line on
# standard error and exit code -1 (255), not Xlib's own line and exit 1:
# the X server killed under the game (an Xvfb of this test's own), the
# game's connection closed by another client (xdotool windowkill), and the
# game's window destroyed by another client (XDestroyWindow).
source "$(dirname "$0")/common.bash"

# Plays until the start screen, then $1 happens; the game must end, as said.
expect_display_end() {
  local what=$1 how=$2 line=$3 gone started
  start_game
  wait_start_screen 60
  keys space
  sleep 1
  started=$(date +%s.%N)
  eval "$how"
  # Well within a second on a quiet machine; the bound only catches a hang.
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  gone=$(python3 -c "import sys; print('%.2f' % (float(sys.argv[2]) - float(sys.argv[1])))" "$started" "$(date +%s.%N)")
  wait_game 5
  echo "$what: exit code $game_rc after $gone s"
  [ "$game_rc" -eq 255 ] || fail "$what: exit code $game_rc, expected 255"
  [ "$(wc -l <"$work/err.txt")" -eq 1 ] && grep -q "^talvix: $line" "$work/err.txt" \
    || fail "$what: expected one line 'talvix: $line...' on standard error"
  grep -qx 'GAME STARTS' "$work/out.txt" || fail "$what: the game had not started"
}

expect_display_end "window destroyed by another client" \
  'python3 -c "import ctypes, sys
x = ctypes.CDLL(\"libX11.so.6\")
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(None))
x.XDestroyWindow(d, ctypes.c_ulong(int(sys.argv[1])))
x.XSync(d, 0)" "$window"' \
  "the game's window is gone"

expect_display_end "connection closed by another client" 'xdotool windowkill "$window"' \
  "lost the connection to the display"

# An X server of its own, killed under the game.
fdfile=$work/display.txt
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
[ -s "$fdfile" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$fdfile")"
expect_display_end "X server killed" 'kill "$xvfb_pid"' "lost the connection to the display"
echo "PASS"
