#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the database tests, on a folder of its own and a free loopback
# port, so two runs (or a leftover server of an earlier one) never meet.
#   pg-test-server.sh start <folder>   prints the export lines the tests read
#   pg-test-server.sh stop <folder>    stops the server at once and removes the folder
set -euo pipefail

user=quenvia
# Characters an ODBC connection string must escape, so the tests prove they get through.
password='pa;ss}wo{rd=1'

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$bin/initdb" ] || { echo "error: PostgreSQL server binaries not found (package postgresql)" >&2; exit 1; }

# initdb refuses root: run the server programs as postgres then.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start() {
  local folder=$1 port
  mkdir -p "$folder"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder"
  printf '%s\n' "$password" >"$folder/pwfile"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$folder/pwfile"
  as_owner "$bin/initdb" -D "$folder/data" -U "$user" --pwfile="$folder/pwfile" --auth=scram-sha-256 --no-sync \
    -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 \
    || { cat "$folder/initdb.log" >&2; echo "error: initdb failed" >&2; exit 1; }
  rm -f "$folder/pwfile"
  port=$(free_port)
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null \
    || { cat "$folder/server.log" >&2; echo "error: the test PostgreSQL server did not start" >&2; exit 1; }
  echo "export QUENVIA_TEST_PG_HOST=127.0.0.1"
  echo "export QUENVIA_TEST_PG_PORT=$port"
  echo "export QUENVIA_TEST_PG_USER=$user"
  printf 'export QUENVIA_TEST_PG_PASSWORD=%q\n' "$password"
  echo "export QUENVIA_TEST_PG_DATA=$folder/data"
}

stop() {
  local folder=$1
  if [ -f "$folder/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$folder"
}

case "${1:-}" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) echo "usage: $0 start|stop <folder>" >&2; exit 2 ;;
esac
