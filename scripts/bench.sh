#!/usr/bin/env bash
# Runs every benchmark program of a build and writes its figures as JSON
# to bench/results/<program>.json (kept per machine kind, so regressions are seen).
set -euo pipefail
build=${1:-build/release}
out=bench/results
mkdir -p "$out"
find "$build/bench" "$build/platform" -type f -name '*_bench' -perm -u+x 2>/dev/null | sort | while read -r exe; do
  name=$(basename "$exe")
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json ${BENCH_ARGS:-}
done
