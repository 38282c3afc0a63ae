# Pieces shared by the club benchmarks (run.sh, compare.sh, drift.sh); sourced, not run.

freeport() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
post() { curl -s -A TolvMirkPanuz --data-binary "$2" "$1" > /dev/null; }

# Ends the processes that the script started (their ids) and waits for them.
stop_processes() {
  local p
  for p in "$@"; do kill "$p" 2> /dev/null || true; done
  for p in "$@"; do wait "$p" 2> /dev/null || true; done
}

# The top-list entry that the benchmarks write.
entry="gid=5&nick=Bench&city=Omsk&country=1-001&score=42&R7=M&R8=5.7f&R9=#&R10=#*"

# Starts a private PostgreSQL cluster (fsync on, Unix socket only) in DIR/pg with the binaries
# of PGBIN and waits until it answers: its folder in $pgdata, its port in $pgport, the
# server's process in $pgpid. As root the cluster runs as the postgres user.
# Usage: start_postgres PGBIN DIR
start_postgres() {
  local bin=$1 as=()
  pgdata="$2/pg"
  mkdir -p "$pgdata"
  if [ "$(id -u)" = 0 ]; then chown postgres "$pgdata"; as=(runuser -u postgres --); fi
  "${as[@]}" "$bin/initdb" -D "$pgdata/data" -U vantorn --auth=trust --encoding=SQL_ASCII \
    --locale=C > /dev/null
  pgport=$(freeport)
  "${as[@]}" "$bin/postgres" -D "$pgdata/data" -k "$pgdata" -c listen_addresses= -p "$pgport" \
    > "$2/pg.log" 2>&1 &
  pgpid=$!
  for _ in $(seq 200); do "$bin/pg_isready" -q -h "$pgdata" -p "$pgport" && break; sleep 0.05; done
}

# Writes a haproxy configuration to FILE: one thread, keep-alive, the requests on 127.0.0.1:PORT
# shared in turns between the front ends on the loopback ports FRONT1 and FRONT2.
# Usage: haproxy_config FILE PORT FRONT1 FRONT2
haproxy_config() {
  cat > "$1" <<CONF
global
  maxconn 4096
  nbthread 1
defaults
  mode http
  timeout connect 5s
  timeout client 30s
  timeout server 30s
  option http-keep-alive
frontend club
  bind 127.0.0.1:$2
  default_backend fronts
backend fronts
  balance roundrobin
  http-reuse always
  server a 127.0.0.1:$3
  server b 127.0.0.1:$4
CONF
}

# Waits until the club answers through URL (at most five seconds).
wait_for_club() {
  for _ in $(seq 100); do curl -sf -A TolvMirkPanuz -d gid=5 "$1/games" > /dev/null && return; sleep 0.05; done
}

# Starts a club and waits until it is ready. OUT and ERR take its output (fresh files: an
# earlier front end's "ready" must not be taken for this one's); STATIC is its static folder,
# the players' pictures under STATIC/avatars; the rest is the command: the binary, perhaps
# behind taskset, and options such as --db. The relay's ten ports start at a random base and
# another program may hold one of them, so a start that fails is tried again, five times at
# most. Its process in $club_pid, its web port in $port.
# Usage: start_club_process OUT ERR STATIC COMMAND...
start_club_process() {
  local out=$1 err=$2 static=$3 p
  shift 3
  mkdir -p "$static/avatars"
  club_pid=""
  for _ in 1 2 3 4 5; do
    rm -f "$out" "$err"
    "$@" --http 127.0.0.1:0 --relay-base $((30000 + RANDOM % 20000)) \
      --ftp-dir "$static/avatars" --static "$static" > "$out" 2> "$err" &
    p=$!
    for _ in $(seq 200); do
      grep -q ready "$out" 2> /dev/null && break
      kill -0 "$p" 2> /dev/null || break
      sleep 0.05
    done
    if grep -q ready "$out" 2> /dev/null; then club_pid=$p; break; fi
    kill "$p" 2> /dev/null || true
    wait "$p" 2> /dev/null || true
  done
  port=$(sed -n 's/.*http=\([0-9]*\).*/\1/p' "$out")
  if [ -z "$club_pid" ] || [ -z "$port" ]; then cat "$err"; exit 1; fi
}

# Seeds a fresh club through URL: a full top list and the account that ReadUser reads.
seed_club() {
  for i in $(seq 12); do
    post "$1/games" "gid=5&nick=Player$i&city=Omsk&country=1-001&score=$((i * 7))&R7=M&R8=5.7f&R9=#&R10=#*"
  done
  post "$1/account" "nick=Reader&pw=secret1&city=Omsk&country1=Russia&country2=1-001&sex=M&email=a@b.ru&dater=1.1.2026&R01=x&R02=x&R03=x&R04=0&R05=0&R06=0"
}
