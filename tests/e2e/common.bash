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

fail() { echo "FAIL: $*"; echo "--- stdout"; cat out.txt 2>/dev/null; echo "--- stderr"; cat err.txt 2>/dev/null; exit 1; }

# Starts the game in the background with no standard input.
start_game() {
  ./talvix >out.txt 2>err.txt </dev/null &
  game_pid=$!
  window=$(timeout 30 xdotool search --sync --name '^Talvix$' | head -n1)
  [ -n "$window" ] || fail "no Talvix window appeared"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.5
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
  python3 - "$@" <<'PY' || fail "console lines missing or out of order"
import sys
lines = open("out.txt").read().split("\n")
pos = 0
for want in sys.argv[1:]:
    try:
        pos = lines.index(want, pos) + 1
    except ValueError:
        print("missing after line %d: %r" % (pos, want))
        sys.exit(1)
PY
}
