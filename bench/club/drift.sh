#!/usr/bin/env bash
# Does one request get slower the longer it runs? One club front end on a private PostgreSQL
# cluster (fsync on), seeded as in run.sh, then RUNS short wrk runs of ReadUser (or of the
# request named by REQUEST) one after the other on the same database. Prints, per run, the
# rate, p50 and p99, the club's processor time per request, the processor time of the
# database's server processes per request, the club's waits per request (voluntary context
# switches: its event loop blocking, or a blocking wait for the database), and what the
# database says of its tables (dead rows of club_version and accounts, autovacuum runs): a table growing with dead rows or an
# autovacuum coinciding with a slow run shows in the same line.
# Usage: bench/club/drift.sh BINARY [RUNS]   DURATION (3s), CONNECTIONS (50),
#   REQUEST ("ReadUser", "ReadTopList" or "SubmitTopList"); TASKSET="0" and PGTASKSET="1"
#   pin the club and the database's server to those processors (to tell scheduling apart).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
club=$(realpath "${1:?usage: drift.sh BINARY [RUNS]}")
runs=${2:-8}
duration=${DURATION:-3s}
connections=${CONNECTIONS:-50}
request=${REQUEST:-ReadUser}
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d)
chmod 755 "$work"
pids=()
pgpid=""
cleanup() {
  stop_processes "${pids[@]}"
  if [ -n "$pgpid" ]; then stop_processes "$pgpid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_postgres "$pgbin" "$work"
if [ -n "${PGTASKSET:-}" ]; then taskset -a -p -c "$PGTASKSET" "$pgpid" > /dev/null; fi
"$pgbin/createdb" -h "$pgdata" -p "$pgport" -U vantorn -T template0 -E SQL_ASCII club
db="postgresql:///club?host=$pgdata&port=$pgport&user=vantorn"
psql_() { "$pgbin/psql" -h "$pgdata" -p "$pgport" -U vantorn -d club -Atq -c "$1"; }

pin=()
if [ -n "${TASKSET:-}" ]; then pin=(taskset -c "$TASKSET"); fi
start_club_process "$work/out" "$work/err" "$work" "${pin[@]}" "$club" --db "$db"
pids+=("$club_pid")
url="http://127.0.0.1:$port"
seed_club "$url"
post "$url/account" "nick=Reader&pw=secret1&label0=0"
case $request in
  ReadUser) path=/account body="nick=Reader&pw=secret1&label0=0" ;;
  ReadTopList) path=/games body="gid=5" ;;
  SubmitTopList) path=/games body=$entry ;;
  *) echo "unknown REQUEST $request" >&2; exit 1 ;;
esac

# Processor clock ticks of the club, and of every process of the database's server.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
descendants() { local c; for c in $(pgrep -P "$1"); do echo "$c"; descendants "$c"; done; }
pgticks() {
  local t=0 p
  for p in "$pgpid" $(descendants "$pgpid"); do
    t=$((t + $(awk '{print $14 + $15}' "/proc/$p/stat" 2> /dev/null || echo 0)))
  done
  echo "$t"
}
# Times the club waited for something (mostly: its event loop found nothing to do, or it
# waited for the database's answer).
waits() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
printf '%-4s %9s %7s %7s %8s %8s %6s %8s %8s %6s\n' run "req/s" "p50" "p99" "club us" "db us" \
  "waits" "v dead" "a dead" "vacuum"
for r in $(seq "$runs"); do
  c0=$(ticks "${pids[0]}"); g0=$(pgticks); w0=$(waits "${pids[0]}")
  line=$(METHOD=POST BODY="$body" wrk -t2 -c"$connections" -d"$duration" --latency \
         -s "$here/post.lua" "$url$path" | grep '^RESULT')
  c1=$(ticks "${pids[0]}"); g1=$(pgticks); w1=$(waits "${pids[0]}")
  read -r _ rps p50 p99 _ <<< "$line"
  per() { awk -v t="$1" -v hz="$hz" -v r="$rps" -v d="${duration%s}" 'BEGIN {printf "%.1f", t * 1e6 / hz / (r * d)}'; }
  stats=$(psql_ "SELECT coalesce(sum(n_dead_tup) FILTER (WHERE relname = 'club_version'), 0),
                        coalesce(sum(n_dead_tup) FILTER (WHERE relname = 'accounts'), 0),
                        coalesce(sum(autovacuum_count), 0)
                 FROM pg_stat_user_tables" | tr '|' ' ')
  read -r vdead adead avac <<< "$stats"
  printf '%-4s %9s %7s %7s %8s %8s %6s %8s %8s %6s\n' "$r" "$rps" "$p50" "$p99" \
    "$(per $((c1 - c0)))" "$(per $((g1 - g0)))" \
    "$(awk -v w=$((w1 - w0)) -v r="$rps" -v d="${duration%s}" 'BEGIN {printf "%.2f", w / (r * d)}')" \
    "$vdead" "$adead" "$avac"
done
