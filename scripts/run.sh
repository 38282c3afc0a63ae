#!/usr/bin/env bash
# Builds and runs the game on a fresh machine. Arguments go to the program, for example
#   scripts/run.sh --size 3            (a larger window)
#   scripts/run.sh --autoplay --games 1 (watch the computer play both seats)
# The player and settings files live in the per-user data folder, created on first run.
# When no club answers at the club address (--club URL, else the built-in one on this
# computer), a local vantorn-club is started on loopback with its database in the data
# folder, serving the club's music, station list and packs (and its own radio station),
# and stopped with the game.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
"$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORN_ONLY= >/dev/null
cmake --build "$build" -j "$(nproc)" --target vantorn vantorn-club vantorn_packs_beside_program \
  vantorn_club_static >/dev/null

club="http://127.0.0.1:8080"
prev=""
for a in "$@"; do
  [ "$prev" = "--club" ] && club=$a
  case $a in --club=*) club=${a#--club=} ;; esac
  prev=$a
done
hostport=${club#http://}
hostport=${hostport%%/*}
host=${hostport%:*}
port=${hostport##*:}
[ "$port" = "$hostport" ] && port=80

# True when something at host:port answers HTTP.
answers() {
  timeout 3 bash -c "exec 3<>/dev/tcp/$host/$port && printf 'GET /directory.txt HTTP/1.0\r\nHost: $host\r\n\r\n' >&3 && head -c 5 <&3 | grep -q HTTP" 2>/dev/null
}

clubpid=""
stop_club() { [ -n "$clubpid" ] && kill "$clubpid" 2>/dev/null && wait "$clubpid" 2>/dev/null; true; }
trap stop_club EXIT
if ! answers && { [ "$host" = 127.0.0.1 ] || [ "$host" = localhost ]; }; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/vantorn/club"
  mkdir -p "$data/avatars"
  log="$data/club.log"
  # The club's own radio station needs Icecast and its source client (scripts/packages).
  radio=""
  command -v icecast2 >/dev/null && command -v ezstream >/dev/null && radio="--radio"
  "$build/server/vantorn-club" --db "$data/club.db" --http "127.0.0.1:$port" \
    --relay-base $((port + 100)) --ftp-dir "$data/avatars" \
    --static "$build/club-static" $radio >"$log" 2>&1 &
  clubpid=$!
  for _ in $(seq 50); do
    grep -q "ready" "$log" 2>/dev/null && break
    kill -0 "$clubpid" 2>/dev/null || { echo "vantorn-club did not start (see $log)" >&2; clubpid=""; break; }
    sleep 0.1
  done
fi
status=0
"$build/src/app/vantorn" "$@" || status=$?
exit $status
