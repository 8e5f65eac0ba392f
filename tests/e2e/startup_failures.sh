#!/usr/bin/env bash
# Start-up failures end with exit code -1 (255) and never wait for a key; a
# command line the game does not know ends with 2; --help and --version need
# no display.
source "$(dirname "$0")/common.bash"
no_display() { env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$@" >out.txt 2>err.txt </dev/null; }

# No display: the window system cannot come up; GLFW's reason, one line on
# standard error, nothing on standard output.
no_display ./talvix
rc=$?
[ "$rc" -eq 255 ] || fail "no display: exit code $rc, expected 255"
[ ! -s out.txt ] || fail "no display: expected nothing on standard output"
[ "$(wc -l <err.txt)" -eq 1 ] && grep -qE '^talvix: cannot start the window system: .*DISPLAY' err.txt \
  || fail "no display: expected one line with GLFW's reason on standard error"

# The command line, without a display: usage and version on standard output
# and exit 0; anything else one line naming it on standard error and exit 2.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$run_dir/../CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build's CMakeCache.txt"
for call in --version -v "--help" "-h" "--bogus" "--help --bogus" "-x" "config.cfg"; do
  # shellcheck disable=SC2086
  no_display ./talvix $call
  rc=$?
  case "$call" in
    --version|-v)
      [ "$rc" -eq 0 ] || fail "$call: exit code $rc"
      [ "$(cat out.txt)" = "talvix $version" ] || fail "$call printed '$(cat out.txt)', expected 'talvix $version'" ;;
    --help|-h)
      [ "$rc" -eq 0 ] || fail "$call: exit code $rc"
      for want in "Usage: talvix" "Escape" "$XDG_CONFIG_HOME/talvix/config.cfg" "  $work" "Exit codes:"; do
        grep -qF -- "$want" out.txt || fail "$call does not say '$want'"
      done ;;
    *)
      [ "$rc" -eq 2 ] || fail "$call: exit code $rc, expected 2"
      bad=${call##* }
      [ ! -s out.txt ] && [ "$(wc -l <err.txt)" -eq 1 ] && grep -qF -- "'$bad'" err.txt && grep -qF -- "--help" err.txt \
        || fail "$call: expected one line on standard error naming '$bad' and --help" ;;
  esac
  case "$call" in --help|-h|--version|-v) [ ! -s err.txt ] || fail "$call wrote to standard error" ;; esac
done

# Standard output that takes nothing (a full disk): --help and --version
# fail with a line on standard error instead of losing their text.
for call in --version --help; do
  env -u DISPLAY timeout 20 ./talvix $call >/dev/full 2>err.txt </dev/null
  rc=$?
  [ "$rc" -ne 0 ] || fail "$call >/dev/full: exit code 0"
  [ "$(wc -l <err.txt)" -eq 1 ] && grep -q '^talvix: cannot write to standard output: No space left on device$' err.txt \
    || fail "$call >/dev/full: expected one line on standard error saying why"
done

# No data in any folder it tries: one line naming them, before the rest.
# (Only where no installed game at the built-for prefix holds the data.)
installed=$(./talvix --help | sed -n '/^Data:/,/^$/p' | sed -n 's/^  //p' | tail -n1)
if [ ! -d "$installed/Textures" ]; then
  mkdir nodata && cp talvix nodata/
  (cd nodata && timeout 20 ./talvix >../out.txt 2>../err.txt </dev/null)
  first=$(head -n1 out.txt)
  [[ "$first" == "Game data (blinphong.vert, blinphong.frag, Objects/, Textures/) not found in: $work/nodata, "* ]] \
    || fail "no data: first line '$first'"
  [[ "$first" == *"$installed"* ]] || fail "no data: the line does not name $installed"
fi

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

# The same from a terminal where nobody can answer the pause: started in the
# background (talvix &), and in the foreground with its output in a file.
# Either ends at once with its lines in the file and no prompt, exit -1;
# neither is stopped by a read of the terminal nor waits on it.
for how in 'set -m; ./talvix >out.txt 2>err.txt & wait $!; echo "rc=$?" >rc.txt' \
           './talvix >out.txt 2>err.txt; echo "rc=$?" >rc.txt'; do
  rm -f out.txt rc.txt
  timeout 30 script -qec "$how" /dev/null </dev/null >/dev/null
  [ "$(cat rc.txt 2>/dev/null)" = rc=255 ] || fail "on a terminal, '$how': $(cat rc.txt 2>/dev/null || echo 'no exit within 30 s')"
  grep -qx 'blinphong.frag: Failed to compile shader ' out.txt || fail "on a terminal, '$how': no compile message"
  ! grep -q 'Press Enter' out.txt || fail "on a terminal, '$how': the prompt went into the file"
done
echo "PASS"
