#!/usr/bin/env bash
# Master against Standard, the seats swapped on the same deals: one run with Master on seat 1,
# one with Master on seat 2, side by side on the two cores, at a fixed number of dealings per
# decision so that the match can be repeated. Prints the Master's wins with their 95% (Wilson)
# interval. Before the match, one game on the clock on each seat shows what the 100 ms budget
# reaches on this machine and how long the decisions take (median and worst over a game).
#
# Usage: bench/master/match.sh [PLAYOUTS] [GAMES_PER_SEAT] [SEED]
#   PLAYOUTS        dealings per decision (default 500)
#   GAMES_PER_SEAT  games with Master on each seat (default 1000: 2000 games in all)
#   SEED            deals of the match (default 1)
# VANTORN_SIM names the simulator (default: build/tools/sim/vantorn-sim of this tree).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
sim=${VANTORN_SIM:-$top/build/tools/sim/vantorn-sim}
playouts=${1:-500}
games=${2:-1000}
seed=${3:-1}
[ -x "$sim" ] || { echo "no simulator at $sim (build it, or set VANTORN_SIM)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for seat in 1 2; do
  nice "$sim" --games 1 --seed "$seed" "--seat$seat" master >/dev/null 2>"$work/clock$seat"
  echo "one game on the 100 ms clock, Master on seat $seat: $(cat "$work/clock$seat")"
done

# The match runs in blocks of 100 games per seat, block b on the deals of seed SEED + b, each
# block's two runs side by side; the running total is printed after each block.
block=100
w1=0 l1=0 d1=0 w2=0 l2=0 d2=0
start=$(date +%s)
for ((b = 0; b * block < games; b++)); do
  n=$((games - b * block < block ? games - b * block : block))
  s=$((seed + b))
  nice "$sim" --games "$n" --seed "$s" --seat1 master --playouts "$playouts" \
    >"$work/seat1" 2>>"$work/seat1.err" &
  one=$!
  nice "$sim" --games "$n" --seed "$s" --seat2 master --playouts "$playouts" \
    >"$work/seat2" 2>>"$work/seat2.err" &
  two=$!
  wait "$one" "$two"
  # The summary counts games by player 2's result: above 0 player 2 won, below 0 player 1.
  read -r a c e < <(awk '/^summary/ {print $9, $7, $11}' "$work/seat1")
  read -r f g h < <(awk '/^summary/ {print $7, $9, $11}' "$work/seat2")
  w1=$((w1 + a)) l1=$((l1 + c)) d1=$((d1 + e)) w2=$((w2 + f)) l2=$((l2 + g)) d2=$((d2 + h))
  echo "after $(((b * block + n) * 2)) games ($(($(date +%s) - start)) s): Master won $((w1 + w2))"
done
end=$(date +%s)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# Processor time of the shell's children (the clock games and the match's runs): user, system.
# (times must run in this shell, not in a command substitution's subshell.)
times > "$work/times"
echo "processor time of the runs (user, system): $(tail -1 "$work/times")"

awk -v w1="$w1" -v l1="$l1" -v d1="$d1" -v w2="$w2" -v l2="$l2" -v d2="$d2" \
    -v p="$playouts" -v s=$((end - start)) 'BEGIN {
  n = w1 + l1 + d1 + w2 + l2 + d2; w = w1 + w2; z = 1.959964
  q = w / n; c = q + z * z / (2 * n); h = z * sqrt(q * (1 - q) / n + z * z / (4 * n * n))
  d = 1 + z * z / n
  printf "Master on seat 1: won %d, lost %d, drawn %d\n", w1, l1, d1
  printf "Master on seat 2: won %d, lost %d, drawn %d\n", w2, l2, d2
  printf "%d games at %d dealings per decision in %d s: Master won %d (%.1f%%), 95%% interval %.1f%% to %.1f%%\n",
         n, p, s, w, 100 * q, 100 * (c - h) / d, 100 * (c + h) / d
}'
