#!/usr/bin/env bash
# Runs every benchmark program of a build and writes its figures as JSON
# to bench/results/<machine kind>/<program>.json (a baseline per kind of machine is kept,
# so a regression is seen, not guessed). SNAKE_MACHINE_KIND names the kind (default cpp).
set -euo pipefail
build=${1:-build/release}
out=bench/results/${SNAKE_MACHINE_KIND:-cpp}
mkdir -p "$out"
find "$build/bench" "$build/platform" -type f -name '*_bench' -perm -u+x 2>/dev/null | sort | while read -r exe; do
  name=$(basename "$exe")
  echo "== $name"
  "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json ${BENCH_ARGS:-} ||
    echo "== $name did not run (the window benchmark needs a display: run it under xvfb-run)"
done
