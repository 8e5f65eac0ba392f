#!/usr/bin/env bash
# The start screen blinks its "PRESS SPACE TO START" line once a second, and
# Space leads to a running frame. Judged from real screenshots of the window,
# taken from the first presented start-screen picture on (a busy machine can
# take seconds to draw it).
source "$(dirname "$0")/common.bash"
start_game
wait_start_screen 60

text_region=560x70+120+500   # the line at the bottom of the title picture

# A shot every 0.35 s: at least 8 (nearly three blinks), and on until the
# line has been seen both lit and dark, at most 40 (14 s). The title must
# stay the same in every shot.
text=() title=()
while :; do
  import -window "$window" shot.png 2>/dev/null || fail "screenshot failed"
  text+=("$(mean shot.png "$text_region")") title+=("$(mean shot.png "$title_region")")
  read -r lo hi < <(printf '%s\n' "${text[@]}" | sort -g | sed -n '1p;$p' | tr '\n' ' ')
  hi=${hi:-$lo}
  if [ ${#text[@]} -ge 8 ]; then
    python3 -c "import sys; lo,hi=map(float,sys.argv[1:]); sys.exit(0 if hi-lo>0.03 else 1)" "$lo" "$hi" && break
    [ ${#text[@]} -ge 40 ] && break
  fi
  sleep 0.35
done

read -r tlo thi < <(printf '%s\n' "${title[@]}" | sort -g | sed -n '1p;$p' | tr '\n' ' ')
thi=${thi:-$tlo}
echo "${#text[@]} shots: text region brightness $lo..$hi, title region $tlo..$thi"
python3 -c "import sys; lo,hi,tlo,thi=map(float,sys.argv[1:]); sys.exit(0 if hi-lo>0.03 and thi-tlo<0.01 and thi>0.1 else 1)" \
  "$lo" "$hi" "$tlo" "$thi" || fail "the text line did not blink (or the title changed)"

# The first running frame replaces the title (at most 30 s on a busy machine).
keys space
deadline=$((SECONDS + 30))
until import -window "$window" running.png 2>/dev/null && t=$(mean running.png "$title_region") &&
      python3 -c "import sys; t,tlo=map(float,sys.argv[1:]); sys.exit(0 if abs(t-tlo)>0.03 else 1)" "$t" "$tlo"; do
  [ $SECONDS -ge $deadline ] && fail "Space did not lead to a running frame (title region ${t:-none})"
  sleep 0.3
done
echo "running frame title region $t"
grep -qx 'GAME STARTS' out.txt || fail "no GAME STARTS line"
keys Escape
wait_game 20
[ "$game_rc" -eq 0 ] || fail "exit code $game_rc"
echo "PASS"
