#!/usr/bin/env bash
# Start-up failures end with exit code -1 (255) and never wait for a key.
source "$(dirname "$0")/common.bash"

# No display: the window system cannot come up; no message.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 ./talvix >out.txt 2>err.txt </dev/null
rc=$?
[ "$rc" -eq 255 ] || fail "no display: exit code $rc, expected 255"
[ ! -s out.txt ] || fail "no display: expected no console output"

# A missing vertex stage: its message, no pause without a terminal, exit -1.
mv blinphong.vert blinphong.vert.away
timeout 30 ./talvix >out.txt 2>err.txt </dev/null
rc=$?
[ "$rc" -eq 255 ] || fail "missing shader: exit code $rc, expected 255"
grep -qx 'fail to open file: blinphong.vert' out.txt || fail "missing shader: no message naming blinphong.vert"
mv blinphong.vert.away blinphong.vert

# A fragment stage that does not compile: its name, the compiler log, exit -1.
printf '#version 330 core\nout vec4 fragShader;\nvoid main() { fragShader = oops; }\n' > blinphong.frag
timeout 30 ./talvix >out.txt 2>err.txt </dev/null
rc=$?
[ "$rc" -eq 255 ] || fail "broken shader: exit code $rc, expected 255"
grep -qx 'blinphong.frag: Failed to compile shader ' out.txt || fail "broken shader: no compile message"
echo "PASS"
