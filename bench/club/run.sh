#!/usr/bin/env bash
# Load benchmark of vantorn-club on loopback, in one run and side by side with an anchor:
# nginx serving a 200-byte static file. wrk (2 threads, 50 connections, 10 s each) against
#   ReadTopList   a kept (cached) read
#   ReadUser      a read that runs its queries every time
#   SubmitTopList a write (every answered write is on disk before its answer leaves)
# on SQLite (one process), on PostgreSQL with one front end, and on PostgreSQL with two front
# ends behind haproxy. Each store starts fresh and is seeded with a full top list and an
# account. Prints one table: requests per second, p50 and p99 latency in ms, failed answers.
# Usage: bench/club/run.sh BUILD_DIR   (not run by ctest; needs wrk, nginx, haproxy and
# PostgreSQL 15; a store whose programs are missing is left out). DURATION (10s),
# CONNECTIONS (50) and CLUB (the binary) may be set in the environment.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
club=${CLUB:-"$build/server/vantorn-club"}  # CLUB=BINARY measures another build of the club
duration=${DURATION:-10s}
connections=${CONNECTIONS:-50}
pgbin=/usr/lib/postgresql/15/bin
work=$(mktemp -d)
chmod 755 "$work"
pids=()
pgdata=""
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
results="$work/results"
: > "$results"

# measure NAME URL METHOD BODY: one wrk run, one line of the table.
measure() {
  local line
  line=$(METHOD="$3" BODY="$4" wrk -t2 -c"$connections" -d"$duration" --latency \
         -s "$here/post.lua" "$2" | grep '^RESULT')
  read -r _ rps p50 p99 failed <<< "$line"
  printf '%-34s %10s %8s %8s %7s\n' "$1" "$rps" "$p50" "$p99" "$failed" | tee -a "$results"
}

# start_club NAME DB [options...]: a club process; its port in $port.
start_club() {
  local name=$1 db=$2
  shift 2
  start_club_process "$work/$name.out" "$work/$name.err" "$work" "$club" --db "$db" "$@"
  pids+=("$club_pid")
}

# the three requests against one web address
requests() {
  local label=$1 url=$2
  for u in $3; do post "$u/account" "nick=Reader&pw=secret1&label0=0"; done  # each front end checks the password once
  measure "$label ReadTopList" "$url/games" POST "gid=5"
  measure "$label ReadUser" "$url/account" POST "nick=Reader&pw=secret1&label0=0"
  measure "$label SubmitTopList" "$url/games" POST "$entry"
}

printf '%-34s %10s %8s %8s %7s\n' "request" "req/s" "p50 ms" "p99 ms" "failed" | tee -a "$results"

# The anchor: nginx, one worker (the club is one thread), a 200-byte file.
if command -v nginx > /dev/null; then
  mkdir -p "$work/www" "$work/nginx"
  head -c 200 /dev/zero | tr '\0' 'x' > "$work/www/static.txt"
  nport=$(freeport)
  cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
daemon off;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx;
  proxy_temp_path $work/nginx;
  fastcgi_temp_path $work/nginx;
  uwsgi_temp_path $work/nginx;
  scgi_temp_path $work/nginx;
  server { listen 127.0.0.1:$nport; root $work/www; }
}
CONF
  nginx -c "$work/nginx/nginx.conf" &
  pids+=($!)
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$nport/static.txt" > /dev/null && break; sleep 0.05; done
  measure "nginx static 200 bytes" "http://127.0.0.1:$nport/static.txt" GET ""
fi

# SQLite: one process on one file.
start_club sqlite "$work/club.db"
seed_club "http://127.0.0.1:$port"
requests "sqlite" "http://127.0.0.1:$port" "http://127.0.0.1:$port"

# PostgreSQL: a private cluster (fsync on), one front end, then two behind haproxy.
if [ -x "$pgbin/initdb" ]; then
  start_postgres "$pgbin" "$work"
  pids+=("$pgpid")
  "$pgbin/createdb" -h "$pgdata" -p "$pgport" -U vantorn -T template0 -E SQL_ASCII club
  pg="postgresql:///club?host=$pgdata&port=$pgport&user=vantorn"
  start_club pg1 "$pg"
  one=$port
  seed_club "http://127.0.0.1:$one"
  requests "postgresql 1 front end" "http://127.0.0.1:$one" "http://127.0.0.1:$one"
  if command -v haproxy > /dev/null; then
    start_club pg2 "$pg" --http-only
    two=$port
    hport=$(freeport)
    haproxy_config "$work/haproxy.cfg" "$hport" "$one" "$two"
    haproxy -f "$work/haproxy.cfg" -db > "$work/haproxy.log" 2>&1 &
    pids+=($!)
    wait_for_club "http://127.0.0.1:$hport"
    requests "postgresql 2 front ends, haproxy" "http://127.0.0.1:$hport" "http://127.0.0.1:$one http://127.0.0.1:$two"
  fi
fi
