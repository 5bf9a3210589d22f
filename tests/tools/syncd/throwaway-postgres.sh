#!/usr/bin/env bash
# A throw-away PostgreSQL server for the store tests, reached only through a
# Unix socket in its own folder:
#   throwaway-postgres.sh start DIR [durable]
#                                     initdb into DIR/data, start, socket in DIR
#                                     (durable: keep fsync on, for benchmarks)
#   throwaway-postgres.sh stop DIR    stop it and remove DIR
# initdb refuses root, so as root the server runs as the user nobody.
set -euo pipefail
action="$1"
dir="$2"
durable="${3:-}"

bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "throwaway-postgres: the PostgreSQL server is not installed (scripts/setup installs postgresql)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    (cd "$dir" && runuser -u nobody -- "$@")
  else
    (cd "$dir" && "$@")
  fi
}

stop_server() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" stop -m fast -w -t 30 >/dev/null 2>&1 \
      || as_owner "$bin/pg_ctl" -D "$dir/data" stop -m immediate -w -t 30 >/dev/null 2>&1 || true
  fi
}

case "$action" in
  start)
    # Left over from a run that was killed: stop it and start afresh.
    if [ -d "$dir" ]; then
      stop_server
      rm -rf "$dir"
    fi
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir"
    fi
    if ! as_owner "$bin/initdb" -D "$dir/data" -U test --auth=trust -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      echo "throwaway-postgres: initdb failed" >&2
      exit 1
    fi
    # No TCP at all. Durability is not needed for a server that lives one test
    # run, but a benchmark must pay for it as a real server does.
    settings="-k $dir -c listen_addresses= -c max_connections=200"
    if [ "$durable" != "durable" ]; then
      settings="$settings -c fsync=off -c synchronous_commit=off"
    fi
    if ! as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$settings" start; then
      cat "$dir/server.log" >&2
      echo "throwaway-postgres: the server did not start" >&2
      exit 1
    fi
    echo "PostgreSQL ready, socket in $dir"
    ;;
  stop)
    if [ -d "$dir" ]; then
      stop_server
      rm -rf "$dir"
    fi
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
