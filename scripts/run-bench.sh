#!/usr/bin/env bash
# Runs every benchmark built under bench/ (executables named bench_*).
set -euo pipefail
build=${1:-build}
shopt -s nullglob
benches=("$build"/bin/bench_*)
if [ ${#benches[@]} -eq 0 ]; then
  echo "no benchmarks yet"
  exit 0
fi
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b"
done
