#!/usr/bin/env bash
# Starts the application on embedded demonstration databases. The first run
# makes the application folder (build/demo unless TALVO_APP_DIR says
# otherwise): a local database, a central database with the demonstration
# university, and the configuration file that points to both. Every run
# publishes the digest of the freshly built executable in the central
# database, so the version check accepts it.
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
build=$(cd "$build" && pwd)
app_dir=${TALVO_APP_DIR:-$build/demo}
mkdir -p "$app_dir/dados"
app_dir=$(cd "$app_dir" && pwd)
# TALVO_DEMO_CENTRAL names the central database of another application
# folder: two folders, two "machines" (two local databases) reaching one
# university.
central=$(realpath -m "${TALVO_DEMO_CENTRAL:-$app_dir/dados/central.fdb}")
local_db="$app_dir/dados/local.fdb"
# True when the database file answers and lacks the routine: made by an
# older build. A file that cannot be opened (in use, say) is left alone.
older_build() {
  local out
  out=$(echo "select 'N=' || count(*) from rdb\$procedures where rdb\$procedure_name = '$2';" |
    isql-fb -q -user SYSDBA "$1" 2>/dev/null) || return 1
  echo "$out" | grep -q 'N=0'
}
# A central database made by an older build lacks the newest routines (the
# production's; and its calls' periods were dated from the day it was
# made): it is put aside and made again.
if [ -f "$central" ] && older_build "$central" LAT_SELECIONA_PRODUCAO; then
  echo "run: $central comes from an older build; keeping it as central.fdb.old and making a new one." >&2
  mv -f "$central" "$central.old"
fi
# Likewise one made before the newest windows' central routines (and their
# demo rows): the nomination's and the report sending's.
for routine in INDICA_BOLSISTA INS_UPD_RELATORIOBOLSISTA; do
  if [ -f "$central" ] && older_build "$central" "$routine"; then
    echo "run: $central lacks the routine $routine; keeping it as central.fdb.old and making a new one." >&2
    mv -f "$central" "$central.old"
  fi
done
if [ ! -f "$central" ]; then
  "$build/bin/talvo-db" create central "$central" --demo
  # a project already at the university, for the receiving window
  isql-fb -q -ch UTF8 -user SYSDBA "$central" -i "$(dirname "$0")/../data/demo/demo-projetos.sql" >/dev/null
fi
# Likewise a local database made by an older build, without the newest
# local routines (the report and opinion editors'); the demonstration
# keeps nothing of value there.
if [ -f "$local_db" ] && older_build "$local_db" PROJ_PARECER_INS; then
  echo "run: $local_db comes from an older build; keeping it as local.fdb.old and making a new one." >&2
  mv -f "$local_db" "$local_db.old"
fi
[ -f "$local_db" ] || "$build/bin/talvo-db" create local "$local_db"
[ -f "$app_dir/kebocfg.ini" ] ||
  "$build/bin/kebocfg" write "$app_dir/kebocfg.ini" --local "$local_db" --central "$central" \
    --user SYSDBA --password masterkey
digest=$(md5sum "$build/bin/TALVO_Projetos" | cut -d' ' -f1)
printf "UPDATE GER_MODULO SET MD5 = '%s' WHERE COD_MODULO = 2;\nCOMMIT;\n" "$digest" |
  isql-fb -q -user SYSDBA "$central" >/dev/null

export TALVO_APP_DIR="$app_dir"
export KEBO_DIR=${KEBO_DIR:-$app_dir/KEBO/}
mkdir -p "$KEBO_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display found; starting the application on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build/bin/TALVO_Projetos" "$@"
fi
exec "$build/bin/TALVO_Projetos" "$@"
