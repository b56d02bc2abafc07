#!/usr/bin/env bash
# Puts the project's UDR module where the embedded engine, isql-fb and any
# Firebird server of this machine load it. Needs root only when it changed.
set -euo pipefail
build=${1:-build}
module="$build/lib/libtalvo_udr.so"
root=$(sed -n 's/^FIREBIRD_ROOT:PATH=//p' "$build/CMakeCache.txt")
target="$root/plugins/udr/libtalvo_udr.so"
if [ -f "$target" ] && cmp -s "$module" "$target"; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-udr: $target is missing or out of date; run 'make build' as root once." >&2
  exit 1
fi
cmake --build "$build" --target install-udr >/dev/null
