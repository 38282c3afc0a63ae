#!/usr/bin/env bash
# Two vantorn-club binaries on SQLite, measured in turns under the same load: for each
# round, each binary gets a fresh database (seeded as in run.sh) and one wrk run of each
# request. On a machine that others are using, absolute figures wander; the ratio of
# two binaries measured side by side wanders less, and the club's own processor time per
# request (from /proc, clock ticks) hardly at all. Prints every run and, per request, the
# medians of each binary and the ratios NEW/OLD.
# Usage: bench/club/compare.sh OLD_BINARY NEW_BINARY [ROUNDS]   (DURATION, CONNECTIONS as in run.sh)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(realpath "${1:?usage: compare.sh OLD_BINARY NEW_BINARY [ROUNDS]}")
new=$(realpath "${2:?usage: compare.sh OLD_BINARY NEW_BINARY [ROUNDS]}")
rounds=${3:-3}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-50}
work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

post() { curl -s -A TolvMirkPanuz --data-binary "$2" "$1" > /dev/null; }
entry="gid=5&nick=Bench&city=Omsk&country=1-001&score=42&R7=M&R8=5.7f&R9=#&R10=#*"

# run BINARY LABEL: a fresh club, seeded, and one wrk run of each request.
run() {
  local port url try
  # The relay's ten ports start at a random base; another program may hold one of them.
  for try in 1 2 3 4 5; do
    rm -rf "$work/db" && mkdir -p "$work/db/avatars"
    "$1" --db "$work/db/club.db" --http 127.0.0.1:0 --relay-base $((30000 + RANDOM % 20000)) \
      --ftp-dir "$work/db/avatars" --static "$work/db" > "$work/out" 2> "$work/err" &
    pid=$!
    for _ in $(seq 200); do
      grep -q ready "$work/out" 2> /dev/null && break
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.05
    done
    grep -q ready "$work/out" && break
    wait "$pid" 2> /dev/null || true
    pid=""
  done
  port=$(sed -n 's/.*http=\([0-9]*\).*/\1/p' "$work/out")
  [ -n "$port" ] || { cat "$work/err"; exit 1; }
  url="http://127.0.0.1:$port"
  for i in $(seq 12); do
    post "$url/games" "gid=5&nick=Player$i&city=Omsk&country=1-001&score=$((i * 7))&R7=M&R8=5.7f&R9=#&R10=#*"
  done
  post "$url/account" "nick=Reader&pw=secret1&city=Omsk&country1=Russia&country2=1-001&sex=M&email=a@b.ru&dater=1.1.2026&R01=x&R02=x&R03=x&R04=0&R05=0&R06=0"
  post "$url/account" "nick=Reader&pw=secret1&label0=0"
  local name path body line
  for request in "ReadTopList /games gid=5" "ReadUser /account nick=Reader&pw=secret1&label0=0" \
                 "SubmitTopList /games $entry"; do
    read -r name path body <<< "$request"
    local t0 t1
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    line=$(METHOD=POST BODY="$body" wrk -t2 -c"$connections" -d"$duration" --latency \
           -s "$here/post.lua" "$url$path" | grep '^RESULT')
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    read -r _ rps p50 p99 failed <<< "$line"
    # processor microseconds per request: ticks * 1e6 / ticks per second / requests
    cpu=$(awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v r="$rps" -v d="${duration%s}" \
          'BEGIN {printf "%.1f", t * 1e6 / hz / (r * d)}')
    printf '%-4s %-14s %10s %8s %8s %7s %8s\n' "$2" "$name" "$rps" "$p50" "$p99" "$failed" "$cpu"
    echo "$2 $name $rps $p99 $cpu" >> "$work/all"
  done
  kill "$pid"; wait "$pid" 2> /dev/null || true; pid=""
}

printf '%-4s %-14s %10s %8s %8s %7s %8s\n' "" "request" "req/s" "p50 ms" "p99 ms" "failed" "cpu us"
for r in $(seq "$rounds"); do
  # Alternate which binary goes first, so that neither always meets the same moment.
  if [ $((r % 2)) = 1 ]; then run "$old" old; run "$new" new; else run "$new" new; run "$old" old; fi
done
echo
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
printf '%-14s %10s %10s %6s %8s %8s %8s %8s %6s\n' request "old req/s" "new req/s" ratio \
  "old p99" "new p99" "old cpu" "new cpu" ratio
col() { awk -v b="$1" -v n="$2" -v c="$3" '$1 == b && $2 == n {print $c}' "$work/all" | median; }
for name in ReadTopList ReadUser SubmitTopList; do
  o=$(col old "$name" 3); n=$(col new "$name" 3); op=$(col old "$name" 4); np=$(col new "$name" 4)
  oc=$(col old "$name" 5); nc=$(col new "$name" 5)
  printf '%-14s %10s %10s %6s %8s %8s %8s %8s %6s\n' "$name" "$o" "$n" \
    "$(awk -v a="$n" -v b="$o" 'BEGIN {printf "%.2f", a / b}')" "$op" "$np" "$oc" "$nc" \
    "$(awk -v a="$nc" -v b="$oc" 'BEGIN {printf "%.2f", a / b}')"
done
