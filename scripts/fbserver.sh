#!/usr/bin/env bash
# Private Firebird server for tests and demos.
#
#   scripts/fbserver.sh start DIR   start a server whose state lives in DIR; prints
#                                   PORT=<n> and PID=<n> (also written to DIR/server.env)
#   scripts/fbserver.sh stop DIR    stop the server started in DIR (no-op if it is gone)
#
# DIR gets its own Firebird root (DIR/root: configuration, security database with
# SYSDBA/masterkey, intl, links to the installed plugins and messages) and its own
# lock folder (DIR/lock). The server listens on 127.0.0.1 only, on a free port chosen
# here, and runs as the calling user, so it can open database files that user created
# with the embedded engine:   isql-fb 127.0.0.1/<PORT>:/abs/path/db.fdb -user SYSDBA -password masterkey
# The system configuration, security database and lock folder are never touched. The
# one exception outside DIR is Firebird's own log: its path is compiled in, so a server
# running as root appends to the system firebird log (/var/log/firebird) like any other.
#
# ServerMode is SuperClassic: the server opens database files in shared mode and
# coordinates through DIR/lock, so a process that uses the same root and lock folder
# (FIREBIRD=DIR/root FIREBIRD_LOCK=DIR/lock) may open a database embedded while the
# server has it open. Embedded access with the system defaults (Super) keeps working
# for every other file; on a file the server holds open it fails cleanly ("already
# opened") instead of sharing it without a common lock table.
#
# Environment: FIREBIRD_INSTALL_ROOT (default: found via fb_config, else the Debian path),
# FIREBIRD_SERVER_BIN (default /usr/sbin/firebird), FBSERVER_START_TIMEOUT (s, default 30),
# FBSERVER_STOP_TIMEOUT (s, default 15), FBSERVER_PORT (use this port instead of a random free one).
set -euo pipefail

readonly SYSDBA_PASSWORD=masterkey
readonly START_TIMEOUT=${FBSERVER_START_TIMEOUT:-30}
readonly STOP_TIMEOUT=${FBSERVER_STOP_TIMEOUT:-15}
readonly SERVER_BIN=${FIREBIRD_SERVER_BIN:-/usr/sbin/firebird}
readonly PORT_MIN=20000 PORT_SPAN=12000   # below the kernel's ephemeral range

die() { echo "fbserver: $*" >&2; exit 1; }

usage() {
    echo "usage: $0 start|stop DIR" >&2
    exit 2
}

install_root() {
    local root=${FIREBIRD_INSTALL_ROOT:-}
    if [[ -z $root ]] && command -v fb_config >/dev/null 2>&1; then
        root=$(dirname "$(fb_config --pluginsdir 2>/dev/null)" 2>/dev/null || true)
    fi
    [[ -n $root && -d $root/plugins ]] || root=/usr/lib/x86_64-linux-gnu/firebird/3.0
    [[ -d $root/plugins && -f $root/firebird.conf ]] ||
        die "Firebird install root not found (tried '$root'); set FIREBIRD_INSTALL_ROOT"
    echo "$root"
}

# True when PID runs and is not a zombie (a dead child stays one until reaped).
alive() {
    local pid=$1 state
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    state=$(sed -E 's/^.*\) ([A-Za-z]).*$/\1/' "/proc/$pid/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}

# True when PID is a live Firebird server started for this DIR (guards against a
# recycled process id).
is_our_server() {
    local pid=$1 fbroot=$2
    alive "$pid" || return 1
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$(readlink -f "$SERVER_BIN")" ]] || return 1
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$fbroot"
}

port_in_use() {
    local port=$1
    if command -v ss >/dev/null 2>&1; then
        [[ -n $(ss -Htan "( sport = :$port )" 2>/dev/null) ]]
    else
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
    fi
}

pick_port() {
    local i port
    for ((i = 0; i < 200; i++)); do
        port=$((PORT_MIN + (RANDOM * 32768 + RANDOM + $$ * 7919) % PORT_SPAN))
        if ! port_in_use "$port"; then
            echo "$port"
            return 0
        fi
    done
    die "no free loopback port found in $PORT_MIN-$((PORT_MIN + PORT_SPAN - 1))"
}

# True when PID itself listens on 127.0.0.1:PORT.
listening() {
    local pid=$1 port=$2
    if command -v ss >/dev/null 2>&1; then
        ss -Hltnp "( sport = :$port )" 2>/dev/null | grep -q "pid=$pid,"
    else
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && alive "$pid"
    fi
}

# The server writes its log to the install's log folder (a compiled-in path, not
# affected by FIREBIRD); it is where startup errors end up when it is writable.
system_log() {
    local logdir=""
    command -v fb_config >/dev/null 2>&1 && logdir=$(fb_config --logdir 2>/dev/null || true)
    [[ -n $logdir ]] || logdir=/var/log/firebird
    ls -t "$logdir"/*.log 2>/dev/null | head -n 1 || true
}

# Size of the system log now, so that only what our start adds is shown.
SYSLOG_FILE=""
SYSLOG_OFFSET=0
mark_system_log() {
    SYSLOG_FILE=$(system_log)
    SYSLOG_OFFSET=0
    if [[ -n $SYSLOG_FILE && -r $SYSLOG_FILE ]]; then
        SYSLOG_OFFSET=$(stat -c %s "$SYSLOG_FILE" 2>/dev/null || echo 0)
    fi
}

show_logs() {
    local dir=$1 f
    for f in "$dir/server.log" "$dir/security.log" "$dir/root/firebird.log"; do
        if [[ -s $f && -r $f ]]; then
            echo "----- $f (last lines) -----" >&2
            tail -n 20 "$f" >&2
        fi
    done
    [[ -n $SYSLOG_FILE ]] || SYSLOG_FILE=$(system_log)
    if [[ -n $SYSLOG_FILE && -r $SYSLOG_FILE ]]; then
        echo "----- $SYSLOG_FILE (written during this start) -----" >&2
        tail -c +$((SYSLOG_OFFSET + 1)) "$SYSLOG_FILE" | tail -n 30 >&2
    fi
}

# Builds DIR/root from the installed Firebird, with PORT in its configuration.
make_root() {
    local fbroot=$1 port=$2 inst conf
    inst=$(install_root)
    mkdir -p "$fbroot"

    # Links for what is shared with the system install: plugins (so UDR modules
    # installed in plugins/udr are found) and the message file.
    ln -sfn "$inst/plugins" "$fbroot/plugins"
    ln -sfn "$inst/firebird.msg" "$fbroot/firebird.msg"
    # intl must be a real folder: fbintl.conf is looked up relative to the root.
    if [[ ! -f $fbroot/intl/libfbintl.so ]]; then
        rm -rf "$fbroot/intl.new"
        cp -rL "$inst/intl" "$fbroot/intl.new"
        rm -rf "$fbroot/intl"
        mv "$fbroot/intl.new" "$fbroot/intl"
    fi
    cp -L "$inst/plugins.conf" "$fbroot/plugins.conf"
    [[ -e $inst/fbtrace.conf ]] && cp -L "$inst/fbtrace.conf" "$fbroot/fbtrace.conf"

    # firebird.conf: the installed one minus the keys we own, then our values.
    conf=$fbroot/firebird.conf
    grep -Ev '^[[:space:]]*(ServerMode|RemoteServicePort|RemoteServiceName|RemoteBindAddress|SecurityDatabase)[[:space:]]*=' \
        "$inst/firebird.conf" >"$conf.new" || true
    cat >>"$conf.new" <<EOF

# ---- private server (written by fbserver.sh) ----
ServerMode = SuperClassic
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $fbroot/security3.fdb
EOF
    mv "$conf.new" "$conf"

    cat >"$fbroot/databases.conf" <<EOF
# Private server: aliases (written by fbserver.sh)
security.db = $fbroot/security3.fdb
{
	RemoteAccess = false
}
EOF
}

# Creates DIR/root/security3.fdb with SYSDBA/masterkey using the embedded engine.
make_security_db() {
    local dir=$1 fbroot=$2 secdb=$2/security3.fdb
    [[ -f $secdb && -f $fbroot/security.ok ]] && return 0
    rm -f "$secdb" "$fbroot/security.ok"
    command -v isql-fb >/dev/null 2>&1 || die "isql-fb not found (package firebird3.0-utils)"
    # The new database is its own security database (SecurityDatabase above), so
    # the Srp user manager creates its tables in it.
    if ! FIREBIRD=$fbroot FIREBIRD_LOCK=$dir/lock ISC_USER= ISC_PASSWORD= \
        isql-fb -q -b >"$dir/security.log" 2>&1 9>&- <<EOF
CREATE DATABASE '$secdb' USER 'SYSDBA';
CREATE USER SYSDBA PASSWORD '$SYSDBA_PASSWORD' USING PLUGIN Srp;
COMMIT;
EOF
    then
        show_logs "$dir"
        rm -f "$secdb"
        die "could not create the security database $secdb"
    fi
    touch "$fbroot/security.ok"
}

cmd_start() {
    local dir=$1 fbroot pid port attempt waited
    fbroot=$dir/root

    if [[ -f $dir/server.env ]]; then
        pid=$(sed -n 's/^PID=//p' "$dir/server.env")
        port=$(sed -n 's/^PORT=//p' "$dir/server.env")
        if is_our_server "$pid" "$fbroot" && listening "$pid" "$port"; then
            echo "PORT=$port"
            echo "PID=$pid"
            return 0
        fi
        is_our_server "$pid" "$fbroot" && die "a server (pid $pid) from $dir is running but not listening; run: $0 stop $dir"
        rm -f "$dir/server.env"
    fi

    mkdir -p "$dir/lock"
    mark_system_log
    [[ -x $SERVER_BIN ]] || die "$SERVER_BIN not found (package firebird3.0-server)"

    for attempt in 1 2 3 4 5; do
        if [[ -n ${FBSERVER_PORT:-} ]]; then
            port=$FBSERVER_PORT
            port_in_use "$port" && die "port $port (FBSERVER_PORT) is already in use"
        else
            port=$(pick_port)
        fi
        make_root "$fbroot" "$port"
        make_security_db "$dir" "$fbroot"

        # setsid: the server must not share the caller's session or process group;
        # all its output goes to the log so it never holds the caller's pipes.
        (
            cd "$dir"
            export FIREBIRD=$fbroot FIREBIRD_LOCK=$dir/lock
            unset ISC_USER ISC_PASSWORD
            exec 9>&-    # the DIR lock must not outlive this script
            exec setsid "$SERVER_BIN" </dev/null >"$dir/server.log" 2>&1
        ) &
        pid=$!

        waited=0
        while ((waited < START_TIMEOUT * 5)); do
            alive "$pid" || break
            if listening "$pid" "$port"; then
                printf 'PORT=%s\nPID=%s\n' "$port" "$pid" >"$dir/server.env.new"
                mv "$dir/server.env.new" "$dir/server.env"
                echo "PORT=$port"
                echo "PID=$pid"
                return 0
            fi
            sleep 0.2
            waited=$((waited + 1))
        done

        if alive "$pid"; then
            # Alive but never listening: give up, do not leave it behind (setsid
            # made it leader of its own process group).
            kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            show_logs "$dir"
            die "server did not accept connections on 127.0.0.1:$port within ${START_TIMEOUT}s"
        fi
        wait "$pid" 2>/dev/null || true
        # Lost a race for the port with someone else: try another one.
        if [[ -z ${FBSERVER_PORT:-} ]] && port_in_use "$port"; then
            echo "fbserver: port $port taken meanwhile, trying another (attempt $attempt)" >&2
            continue
        fi
        show_logs "$dir"
        die "server exited during startup"
    done
    show_logs "$dir"
    die "could not bind a free port after 5 attempts"
}

cmd_stop() {
    local dir=$1 fbroot=$1/root pid waited
    [[ -f $dir/server.env ]] || return 0
    pid=$(sed -n 's/^PID=//p' "$dir/server.env")

    if is_our_server "$pid" "$fbroot"; then
        kill -TERM "$pid" 2>/dev/null || true
        waited=0
        while is_our_server "$pid" "$fbroot" && ((waited < STOP_TIMEOUT * 5)); do
            sleep 0.2
            waited=$((waited + 1))
        done
        if is_our_server "$pid" "$fbroot"; then
            echo "fbserver: pid $pid ignored TERM for ${STOP_TIMEOUT}s, killing it" >&2
            kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
            waited=0
            while is_our_server "$pid" "$fbroot" && ((waited < 50)); do
                sleep 0.2
                waited=$((waited + 1))
            done
            is_our_server "$pid" "$fbroot" && die "pid $pid survived KILL"
        fi
    fi
    rm -f "$dir/server.env"
}

[[ $# -eq 2 && -n $2 ]] || usage
action=$1
case $action in
    start) mkdir -p "$2" ;;
    stop) [[ -d $2 ]] || exit 0 ;;
    *) usage ;;
esac
DIR=$(cd "$2" && pwd -P)

# One start/stop at a time per DIR.
exec 9>"$DIR/.fbserver.lock"
flock 9

case $action in
    start) cmd_start "$DIR" ;;
    stop) cmd_stop "$DIR" ;;
    *) usage ;;
esac
