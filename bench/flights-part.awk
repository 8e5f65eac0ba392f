# Where a benchmark flight parts from another, for scripts/bench-compare.sh:
#   awk -f bench/flights-part.awk FIRST.txt FIRST.csv OTHER.txt OTHER.csv
# Each flight is talvix_bench's console output and its --csv file. Prints one
# line saying where OTHER's frames part from FIRST's, nothing when they are
# the same frames: each start-screen and running frame's game state, ship
# position, lives and forward speed (the columns both files have, found by
# their names, so a flight of a build whose file has fewer columns compares
# on those it has), then the number of those frames and how the flight
# ended (won, lost, stopped after N frames, time limit).

FNR == 1 { ++file }

# The console output: the flight's end, from its first line of figures.
file % 2 == 1 {
  if (!(file in ended) && index($0, "== talvix_bench:") == 1 &&
      match($0, /(won|lost|stopped after [0-9]+ frames|time limit)( \(fixed step.*)? ==$/)) {
    end = substr($0, RSTART, RLENGTH)
    sub(/ \(fixed step.*/, "", end)
    sub(/ ==$/, "", end)
    ended[file] = end
  }
  next
}

# The CSV: its header names the columns; the flight's own frames follow.
FNR == 1 {
  for (i = 1; i <= split($0, names, ","); ++i) column[file, names[i]] = i
  next
}
{
  split($0, field, ",")
  phase = field[column[file, "phase"]]
  if (phase != "start" && phase != "running") next
  frames[file]++
  row[file, frames[file]] = $0
}

END {
  n = split("phase ship_x ship_y ship_z lives forward_speed", wanted, " ")
  for (k = 1; k <= n; ++k)
    if ((2, wanted[k]) in column && (4, wanted[k]) in column) compared[++compares] = wanted[k]
  for (r = 1; r <= frames[2] && r <= frames[4]; ++r) {
    split(row[2, r], a, ",")
    split(row[4, r], b, ",")
    for (k = 1; k <= compares; ++k) {
      c = compared[k]
      if (a[column[2, c]] "" != b[column[4, c]] "") {  # as text: the same flight prints the same digits
        printf "frame %s: %s %s where the first flight had %s\n", a[column[2, "frame"]], c, b[column[4, c]],
          a[column[2, c]]
        exit
      }
    }
  }
  if (frames[2] != frames[4] || ended[1] != ended[3])
    printf "%d frames, %s, where the first flight had %d frames, %s\n", frames[4], ended[3], frames[2], ended[1]
}
