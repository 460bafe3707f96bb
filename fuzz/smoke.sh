#!/usr/bin/env bash
# Runs every fuzz target of a -DFLOWPACK_FUZZ=ON build for a short time from
# its seeds, two at a time; fails when any target reports a finding (crash,
# leak, undefined behaviour, time-out, memory limit). The inputs found are
# kept under BUILD_DIR/fuzz-findings/<target>/.
#   smoke.sh BUILD_DIR [SECONDS]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-30}"
targets=(wbnm rafts rafts_events rorb urbs kolva rows xp swmm)

run_one() {
  local t="$1" corpus="$build/fuzz-corpus/$t" findings="$build/fuzz-findings/$t"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  if "$build/fuzz_$t" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
      -dict="$here/fuzz_$t.dict" -artifact_prefix="$findings/" \
      "$corpus" "$build/fuzz-seeds/$t" >"$build/fuzz-$t.log" 2>&1; then
    echo "fuzz_$t: $(grep -oE '^#[0-9]+' "$build/fuzz-$t.log" | tail -1 | tr -d '#') inputs, no finding"
  else
    echo "fuzz_$t: FINDING (log $build/fuzz-$t.log)"
    tail -40 "$build/fuzz-$t.log"
    return 1
  fi
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if ((${#pids[@]} == 2)); then
    wait "${pids[0]}" || failed=1
    wait "${pids[1]}" || failed=1
    pids=()
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done
exit "$failed"
