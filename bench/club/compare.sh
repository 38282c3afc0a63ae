#!/usr/bin/env bash
# Two vantorn-club binaries measured in turns under the same load: for each round, each
# binary gets a fresh database (seeded as in run.sh) and one wrk run of each request. On a
# machine that others are using, absolute figures wander; the ratio of two binaries measured
# side by side wanders less, and the club's own processor time per request (from /proc, clock
# ticks, summed over its front ends) hardly at all. Prints every run and, per request, the
# medians of each binary and the ratios NEW/OLD.
# Usage: bench/club/compare.sh OLD_BINARY NEW_BINARY [ROUNDS]
#   DURATION (5s), CONNECTIONS (50) as in run.sh;
#   STORE=sqlite (default) or STORE=postgresql (a private cluster, fsync on, started once);
#   FRONTS=2 with STORE=postgresql: two front ends behind haproxy.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
old=$(realpath "${1:?usage: compare.sh OLD_BINARY NEW_BINARY [ROUNDS]}")
new=$(realpath "${2:?usage: compare.sh OLD_BINARY NEW_BINARY [ROUNDS]}")
rounds=${3:-3}
duration=${DURATION:-5s}
connections=${CONNECTIONS:-50}
store=${STORE:-sqlite}
fronts=${FRONTS:-1}
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d)
chmod 755 "$work"
clubs=()      # the running front ends of this run
others=()     # haproxy of this run
pgpid=""
stop_run() {
  stop_processes "${clubs[@]}" "${others[@]}"
  clubs=(); others=()
}
cleanup() {
  stop_run
  if [ -n "$pgpid" ]; then stop_processes "$pgpid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$store" = postgresql ]; then
  start_postgres "$pgbin" "$work"
fi
databases=0

# start_club BINARY DB [options...]: one front end of this run; its port in $port.
start_club() {
  local binary=$1 db=$2
  shift 2
  start_club_process "$work/out" "$work/err" "$work/db" "$binary" --db "$db" "$@"
  clubs+=("$club_pid")
}

# Processor clock ticks used so far by the front ends of this run.
ticks() { local t=0 p; for p in "${clubs[@]}"; do t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat"))); done; echo "$t"; }

# run BINARY LABEL: fresh front ends on a fresh database, seeded, and one wrk run of each request.
run() {
  local db url urls=() u
  rm -rf "$work/db" && mkdir -p "$work/db/avatars"
  if [ "$store" = postgresql ]; then
    databases=$((databases + 1))
    "$pgbin/createdb" -h "$pgdata" -p "$pgport" -U vantorn -T template0 -E SQL_ASCII "club$databases"
    db="postgresql:///club$databases?host=$pgdata&port=$pgport&user=vantorn"
  else
    db="$work/db/club.db"
  fi
  start_club "$1" "$db"
  urls+=("http://127.0.0.1:$port")
  url=${urls[0]}
  if [ "$fronts" = 2 ]; then
    local one=$port two hport
    start_club "$1" "$db" --http-only
    two=$port
    urls+=("http://127.0.0.1:$two")
    hport=$(freeport)
    haproxy_config "$work/haproxy.cfg" "$hport" "$one" "$two"
    haproxy -f "$work/haproxy.cfg" -db > "$work/haproxy.log" 2>&1 &
    others+=($!)
    url="http://127.0.0.1:$hport"
    wait_for_club "$url"
  fi
  seed_club "${urls[0]}"
  for u in "${urls[@]}"; do post "$u/account" "nick=Reader&pw=secret1&label0=0"; done
  local name path body line
  for request in "ReadTopList /games gid=5" "ReadUser /account nick=Reader&pw=secret1&label0=0" \
                 "SubmitTopList /games $entry"; do
    read -r name path body <<< "$request"
    local t0 t1
    t0=$(ticks)
    line=$(METHOD=POST BODY="$body" wrk -t2 -c"$connections" -d"$duration" --latency \
           -s "$here/post.lua" "$url$path" | grep '^RESULT')
    t1=$(ticks)
    read -r _ rps p50 p99 failed <<< "$line"
    # processor microseconds per request: ticks * 1e6 / ticks per second / requests
    cpu=$(awk -v t=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v r="$rps" -v d="${duration%s}" \
          'BEGIN {printf "%.1f", t * 1e6 / hz / (r * d)}')
    printf '%-4s %-14s %10s %8s %8s %7s %8s\n' "$2" "$name" "$rps" "$p50" "$p99" "$failed" "$cpu"
    echo "$2 $name $rps $p99 $cpu" >> "$work/all"
  done
  stop_run
}

echo "store $store, front ends $fronts, $rounds rounds of $duration"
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
