#!/usr/bin/env bash
# Starts the application on embedded demonstration databases, creating the
# application folder and the databases the first time.
set -euo pipefail
build=${1:-build}
build=$(cd "$build" && pwd)
app_dir=${TALVO_APP_DIR:-$build/demo}
mkdir -p "$app_dir/dados"
if [ ! -f "$app_dir/dados/central.fdb" ]; then
  "$build/bin/talvo-db" create central "$app_dir/dados/central.fdb" --demo
fi
if [ ! -f "$app_dir/dados/local.fdb" ]; then
  "$build/bin/talvo-db" create local "$app_dir/dados/local.fdb"
fi
export TALVO_APP_DIR="$app_dir"
export KEBO_DIR=${KEBO_DIR:-$app_dir/KEBO}
mkdir -p "$KEBO_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the application on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/TALVO_Projetos" "$@"
fi
exec "$build/bin/TALVO_Projetos" "$@"
