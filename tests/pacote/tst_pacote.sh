#!/usr/bin/env bash
# The Debian package as a user gets it: built from this build folder, its
# contents and its desktop entry checked, unpacked into a scratch root with
# dpkg -x, and that copy started offscreen. Its first start, without a
# configuration, says which file is missing and which command writes it;
# with a configuration written by the unpacked kebocfg over a local database
# made by the unpacked talvo-db, it shows its main window.
#   tst_pacote.sh CPACK BUILD_FOLDER FIREBIRD_UDR_FOLDER
set -euo pipefail
cpack=$1 build=$2 udr=$3
mkdir -p "${TALVO_TEST_TMP:-/tmp}"
scratch=$(mktemp -d "${TALVO_TEST_TMP:-/tmp}/pacote-XXXXXX")
pid=
finish() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
fail() { echo "FALHOU: $*" >&2; exit 1; }

# --- the package -----------------------------------------------------------
mkdir -p "$scratch/out"
(cd "$build" && "$cpack" -G DEB -B "$scratch/out" --config CPackConfig.cmake) >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack não gerou o pacote"; }
debs=("$scratch"/out/talvo-projetos_*.deb)
[ -f "${debs[0]}" ] || fail "nenhum talvo-projetos_*.deb em $scratch/out"
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$scratch/contents"
expected=(
  /usr/bin/TALVO_Projetos /usr/bin/kebocfg /usr/bin/talvo-db
  "$udr/libtalvo_udr.so"
  /usr/share/applications/talvo-projetos.desktop
  /usr/share/icons/hicolor/scalable/apps/talvo-projetos.svg
  /usr/share/talvo-projetos/sql/local.sql /usr/share/talvo-projetos/sql/central.sql
  /usr/share/talvo-projetos/sql/demo-projetos.sql
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("/usr/share/icons/hicolor/${s}x${s}/apps/talvo-projetos.png"); done
for f in "${expected[@]}"; do
  grep -qxF "$f" "$scratch/contents" || fail "o pacote não traz $f"
done
# Nothing of the build or of the tests travels.
if grep -E '/(tst_|bench_|fake_)|talvo-icone|/build/' "$scratch/contents"; then
  fail "o pacote traz arquivos de teste ou de construção"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libfbclient2 firebird3.0-server-core libzint libcurl; do
  [[ $depends == *"$d"* ]] || fail "Depends não cita $d: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = talvo-projetos ] || fail "nome do pacote"

# --- unpacked into a scratch root --------------------------------------------
root=$scratch/raiz
dpkg -x "$deb" "$root"
[ "$(stat -c %a "$root$udr/libtalvo_udr.so")" = 644 ] || fail "o módulo UDR não tem modo 0644"
objdump -h "$root/usr/bin/TALVO_Projetos" | grep -q '\.debug_info' && fail "o executável não foi despojado dos símbolos de depuração"

desktop=$root/usr/share/applications/talvo-projetos.desktop
desktop-file-validate "$desktop" >"$scratch/validate.log" 2>&1 || { cat "$scratch/validate.log" >&2; fail "desktop-file-validate"; }
grep -i 'error' "$scratch/validate.log" && fail "a entrada de menu tem erros"
for line in 'Name=TALVO Projetos' 'Categories=Office;Education;' 'Icon=talvo-projetos' 'Exec=TALVO_Projetos' 'Type=Application'; do
  grep -qxF "$line" "$desktop" || fail "a entrada de menu não tem a linha $line"
done
grep -q '^Comment=Projetos de pesquisa e extensão' "$desktop" || fail "a entrada de menu não tem comentário em português"
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/talvo-projetos.png
  # width and height of the PNG header, big-endian at bytes 16 and 20
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$w $h" = "$s $s" ] || fail "ícone ${s}x${s} mede ${w}x${h}"
done

# --- the unpacked copy started offscreen ---------------------------------------
home=$scratch/casa
mkdir -p "$home"
appdir=$home/.local/share/TALVO_Projetos
log=$scratch/saida.log

# Starts the unpacked application and waits until its trace shows the
# line matching $1 (or it ends); the copy is then stopped.
start_until() {
  : >"$log"
  env -u TALVO_APP_DIR -u KEBO_DIR -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
    QT_LOGGING_RULES="talvo.windows.info=true" "$root/usr/bin/TALVO_Projetos" </dev/null 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 1 600); do
    grep -qF -- "$1" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  grep -qF -- "$1" "$log" || { cat "$log" >&2; fail "a cópia instalada não mostrou: $1"; }
}

# First start: no configuration in the user's folder.
start_until 'Depois inicie o sistema novamente.'
[ -d "$appdir" ] || fail "a pasta do usuário $appdir não foi criada"
for text in "Falta o arquivo de configuração \"kebocfg.ini\"" "$appdir" \
            "kebocfg write \"$appdir/kebocfg.ini\" --local" "talvo-db create local"; do
  grep -qF -- "$text" "$log" || { cat "$log" >&2; fail "a mensagem da primeira execução não diz: $text"; }
done
grep -qF 'Reinstale o Sistema' "$log" && fail "a cópia instalada pediu reinstalação"
[ -z "$(ls -A "$root/usr/bin" | grep -v -x -e TALVO_Projetos -e kebocfg -e talvo-db)" ] ||
  fail "a cópia instalada escreveu na sua pasta de programas"

# The tools of the package write the configuration and the local database.
"$root/usr/bin/talvo-db" create local "$scratch/local.fdb" >/dev/null
"$root/usr/bin/kebocfg" write "$appdir/kebocfg.ini" --local "$scratch/local.fdb" \
  --central "$scratch/central.fdb" --user SYSDBA --password masterkey
[ "$(stat -c %a "$appdir/kebocfg.ini")" = 600 ] || fail "kebocfg.ini não é só do dono"

start_until 'window: Sistema de Projetos ZUV : Módulo de Projetos Versão: 6 -  Revisão: 1'
grep -qF 'message:' "$log" && { cat "$log" >&2; fail "a cópia configurada mostrou uma mensagem"; }
echo "ok: $(basename "$deb")"
