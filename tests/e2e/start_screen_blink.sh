#!/usr/bin/env bash
# The start screen blinks its "PRESS SPACE TO START" line once a second, and
# Space leads to a running frame. Judged from real screenshots of the window.
source "$(dirname "$0")/common.bash"
start_game

# Mean brightness of a region of a screenshot (0..1).
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]\n' info:; }
text_region=560x70+120+500   # the line at the bottom of the title picture
title_region=640x140+80+30   # the name at the top

for i in $(seq 1 8); do
  import -window "$window" "shot$i.png" 2>/dev/null || fail "screenshot failed"
  sleep 0.35
done

read -r lo hi < <(for i in $(seq 1 8); do mean "shot$i.png" "$text_region"; done | sort -g | sed -n '1p;$p' | tr '\n' ' ')
read -r tlo thi < <(for i in $(seq 1 8); do mean "shot$i.png" "$title_region"; done | sort -g | sed -n '1p;$p' | tr '\n' ' ')
echo "text region brightness $lo..$hi, title region $tlo..$thi"
python3 -c "import sys; lo,hi,tlo,thi=map(float,sys.argv[1:]); sys.exit(0 if hi-lo>0.03 and thi-tlo<0.01 and thi>0.1 else 1)" \
  "$lo" "$hi" "$tlo" "$thi" || fail "the text line did not blink (or the title changed)"

keys space
sleep 2
import -window "$window" running.png 2>/dev/null || fail "screenshot failed"
t=$(mean running.png "$title_region")
echo "running frame title region $t"
python3 -c "import sys; t,tlo=map(float,sys.argv[1:]); sys.exit(0 if abs(t-tlo)>0.03 else 1)" "$t" "$tlo" \
  || fail "Space did not lead to a running frame"
grep -qx 'GAME STARTS' out.txt || fail "no GAME STARTS line"
keys Escape
wait_game 20
[ "$game_rc" -eq 0 ] || fail "exit code $game_rc"
echo "PASS"
