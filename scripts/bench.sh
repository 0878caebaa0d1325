#!/usr/bin/env bash
# Runs every benchmark program of a build and writes its figures as JSON
# to bench/results/<program>.json.
set -euo pipefail
build=${1:-build/release}
out=bench/results
mkdir -p "$out"
for exe in "$build"/bench/*_bench; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json ${BENCH_ARGS:-}
done
