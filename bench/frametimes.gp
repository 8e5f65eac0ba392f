# Frame-time plot of two benchmark runs (see scripts/bench.sh).
#   gnuplot -e "on='on.csv'; off='off.csv'; floor=5.4; out='frametimes.png'" bench/frametimes.gp
set terminal pngcairo size 1200,800 noenhanced font ",10"
set output out
set datafile separator ","
set multiplot layout 2,1 title "Talvix frame times, 800 x 600, flying the level"

running(col) = strcol(2) eq "running" ? column(col) : NaN

set ylabel "ms"
set xlabel "game time (s)"
set grid
set key top right
set logscale y
set yrange [1:*]
plot on using 3:(running(4)) with lines lw 1 lc rgb "#1f77b4" title "frame, culling on", \
     off using 3:(running(4)) with lines lw 1 lc rgb "#ff7f0e" title "frame, culling off", \
     floor with lines dt 2 lc rgb "#2ca02c" title sprintf("floor (nothing drawn) %.2f ms", floor), \
     1000.0/60 with lines dt 3 lc rgb "#d62728" title "16.7 ms (60 fps)", \
     50 with lines dt 3 lc rgb "#7f7f7f" title "50 ms"

unset logscale y
set yrange [0:*]
set title "culling on: where the frame goes"
plot on using 3:(running(6)+running(7)+running(5)+running(8)) with filledcurves x1 lc rgb "#c7c7c7" title "events + end", \
     on using 3:(running(6)+running(7)+running(5)) with filledcurves x1 lc rgb "#aec7e8" title "buffer swap", \
     on using 3:(running(6)+running(5)) with filledcurves x1 lc rgb "#ffbb78" title "draw submission", \
     on using 3:(running(5)) with filledcurves x1 lc rgb "#98df8a" title "game update"
unset multiplot
