#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb that is
# started here and stopped afterwards. Its screen is 1280 x 1024 at 24 bits,
# or TALVIX_XVFB_SCREEN (WxHxDEPTH) for windows larger than that: a window
# reaching past the screen is still drawn whole, but only the part on the
# screen is copied at each swap, which would flatter its frame times.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${TALVIX_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 1 100); do
  [ -s "$fdfile" ] && break
  sleep 0.1
done
[ -s "$fdfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$fdfile")"
"$@"
