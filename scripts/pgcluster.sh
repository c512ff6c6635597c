# Private PostgreSQL cluster for tests and the embedded default; source this file.
#   zt_pg_start DIR [MODE]  initialise (if needed) and start a cluster in DIR, export PG* variables
#   zt_pg_stop              stop the cluster started by zt_pg_start
# MODE "durable" (the default) keeps PostgreSQL's own durability and stops with
# a clean fast shutdown: the embedded default's data must survive a power cut.
# MODE "test" is for throwaway clusters only: no fsync, no synchronous commit,
# no full-page writes, and an immediate stop.
# initdb refuses to run as root, so as root the cluster belongs to the postgres user.

zt_pg_bindir() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && echo "$d"
  done | sort -V | tail -n1
}

zt_pg_as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

zt_pg_free_port() {
  local port tries=0
  while ((tries < 200)); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
    tries=$((tries + 1))
  done
  return 1
}

zt_pg_start() {
  local dir="$1" mode="${2:-durable}" bindir port attempt settings
  case "$mode" in
    durable) settings="" ;;
    test) settings="-c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" ;;
    *)
      echo "pgcluster: unknown mode $mode (durable or test)" >&2
      return 1
      ;;
  esac
  bindir="$(zt_pg_bindir)"
  if [ -z "$bindir" ]; then
    echo "pgcluster: no PostgreSQL server installed (run scripts/setup)" >&2
    return 1
  fi
  mkdir -p "$dir"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$dir"; fi
  chmod 700 "$dir"
  if ! zt_pg_as_owner test -w "$dir"; then
    echo "pgcluster: the cluster's owner cannot reach $dir: put it in a folder that user may enter (not under /root)" >&2
    return 1
  fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    zt_pg_as_owner "$bindir/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
  fi
  for attempt in 1 2 3 4 5; do
    port="$(zt_pg_free_port)"
    if zt_pg_as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c timezone=Europe/Amsterdam $settings" \
      >/dev/null; then
      export PGHOST="$dir" PGPORT="$port" PGUSER=postgres PGDATABASE=postgres
      export ZT_PG_DIR="$dir" ZT_PG_BINDIR="$bindir" ZT_PG_MODE="$mode"
      return 0
    fi
  done
  cat "$dir/server.log" >&2
  return 1
}

zt_pg_stop() {
  if [ -n "${ZT_PG_DIR:-}" ] && [ -f "$ZT_PG_DIR/data/postmaster.pid" ]; then
    if [ "${ZT_PG_MODE:-durable}" = test ]; then
      zt_pg_as_owner "$ZT_PG_BINDIR/pg_ctl" -D "$ZT_PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    else
      # Fast: sessions are ended, everything is written and the server stops
      # cleanly, so the next start needs no recovery.
      zt_pg_as_owner "$ZT_PG_BINDIR/pg_ctl" -D "$ZT_PG_DIR/data" -m fast -w -t 120 stop >/dev/null ||
        echo "pgcluster: the cluster in $ZT_PG_DIR did not stop cleanly (see $ZT_PG_DIR/server.log)" >&2
    fi
  fi
}
