#!/usr/bin/env bash
# The real game under X: start screen, Space, a few switches, Escape -> exit 0.
source "$(dirname "$0")/common.bash"
start_game
keys space F3 F3 F6 F6 Escape
wait_game 20
[ "$game_rc" -eq 0 ] || fail "exit code $game_rc, expected 0"
head -n1 out.txt | grep -q '^Status: Using GLEW ' || fail "no GLEW status line first"
expect_lines_in_order "GAME STARTS" "WIREFRAME MODE ON." "F3 TO END WIREFRAME MODE." \
  "WIREFRAME MODE OFF." "GAME PAUSED." "F6 TO CONTINUE." "GAME CONTINUES." \
  "PRESSED ESC: CLOSE THIS WINDOW NOW."
echo "PASS"
