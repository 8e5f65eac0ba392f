#!/usr/bin/env bash
# How much CPU the game takes while nothing moves: the start screen, and a
# game paused right after its start. Reads the process's own CPU time from
# /proc over a stretch of wall-clock time and prints the share of one core
# (1.00: one core busy all the time). A figure to read, not a pass or fail.
#   bench/still-screens.sh RUN_FOLDER [SECONDS]    (on an X display)
source "$(dirname "$0")/../tests/e2e/common.bash"
seconds=${2:-10}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }  # user + system, all threads
share() {  # share LABEL: CPU share over the next $seconds seconds
  local t0 t1 w0 w1
  t0=$(cpu_ticks) w0=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks) w1=$(date +%s.%N)
  python3 -c "import sys; t0,t1,w0,w1,hz=map(float,sys.argv[2:]); print('%-12s %.2f cores (%.1f s CPU in %.1f s)' % (sys.argv[1], (t1-t0)/hz/(w1-w0), (t1-t0)/hz, w1-w0))" \
    "$1" "$t0" "$t1" "$w0" "$w1" "$(getconf CLK_TCK)"
}

start_game
wait_start_screen 60
echo "still screens, CPU share of the game over $seconds s each:"
share "start screen"
keys space F6
sleep 1
share "paused"
keys Escape
wait_game 20
