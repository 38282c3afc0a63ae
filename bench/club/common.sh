# Pieces shared by the club benchmarks (run.sh, compare.sh); sourced, not run.

freeport() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
post() { curl -s -A TolvMirkPanuz --data-binary "$2" "$1" > /dev/null; }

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
