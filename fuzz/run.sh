#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (the fuzz preset) and runs each for a bounded
# time from its committed seeds. A crash fails the run; its reproducer is written to
# fuzz/regressions/<target>/, where the replay tests of the other builds pick it up once
# it is committed beside the fix.
#   fuzz/run.sh [seconds per target, default 12]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-12}"
TARGETS=(preferences player_record template input_script now store_pending store_catalogue reminders)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Each target is one process on one core: they run side by side, as many at once as there
# are jobs and 2 GiB shares of memory (each one's limit), so the whole run takes about one
# target's time where the machine allows.
fuzz_one() {  # target; its log in $work/<target>.log, its status in $work/<target>.status
  local target="$1"
  mkdir -p "$work/$target" "fuzz/regressions/$target"
  # New inputs go to the scratch folder, never into the committed seeds.
  if SNAKE_ASSETS="$PWD/assets" "build/fuzz/fuzz/fuzz_$target" -max_total_time="$SECONDS_PER_TARGET" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 \
      -artifact_prefix="fuzz/regressions/$target/" "$work/$target" "fuzz/corpus/$target" \
      >"$work/$target.log" 2>&1; then
    echo 0 >"$work/$target.status"
  else
    echo 1 >"$work/$target.status"
  fi
}
parallel="${JOBS:-$(nproc)}"
memory_share=$(awk '/^MemTotal/ {print int($2 / 2097152)}' /proc/meminfo)
[ "$memory_share" -lt "$parallel" ] && parallel="$memory_share"
[ "$parallel" -lt 1 ] && parallel=1
running=0
for target in "${TARGETS[@]}"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait
failed=()
for target in "${TARGETS[@]}"; do
  if [ "$(cat "$work/$target.status" 2>/dev/null)" != 0 ]; then
    tail -n 40 "$work/$target.log" >&2
    failed+=("$target")
  else
    echo "fuzz: $target ran ${SECONDS_PER_TARGET}s without a crash"
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: crashes in ${failed[*]}; reproducers are in fuzz/regressions/" >&2
  exit 1
fi
