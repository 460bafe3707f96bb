#!/usr/bin/env bash
# A long fuzzing campaign over every target, outside the repository:
#   setsid nohup nice -n 19 fuzz/campaign.sh [WORK_DIR] [CPU_MINUTES] >/dev/null 2>&1 &
# builds the committed tree (HEAD) into WORK_DIR (default fuzz-campaign beside
# the repository's folder),
# then runs the targets two at a time, each until it has used CPU_MINUTES
# (default 20) of processor time; the fuzzer's own time limit counts wall
# time, which on a loaded machine is much less work. A target that stops on a
# finding is started again on its grown corpus until its time is used.
# WORK_DIR/summary.txt gets one line per target: inputs run, the last
# coverage figures, processor time and the findings kept in
# WORK_DIR/findings/<target>/.
set -uo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$repo/../fuzz-campaign}"
minutes="${2:-20}"
limit=$((minutes * 60))
targets=(wbnm rafts rafts_events rorb urbs kolva rows xp swmm)

mkdir -p "$work"
work="$(cd "$work" && pwd)"
cd "$work"
mkdir -p logs findings corpus tmp
# A run that crashes leaves its private folder here, not in /tmp.
export TMPDIR="$work/tmp"
summary="$work/summary.txt"
commit="$(git -C "$repo" rev-parse --short HEAD)"
{
  echo "flowpack fuzz campaign, commit $commit, $minutes CPU-minutes per target"
  echo "started $(date -u '+%Y-%m-%d %H:%M UTC')"
} >"$summary"

rm -rf src && mkdir src && git -C "$repo" archive HEAD | tar -x -C src
if ! { cmake -S src -B build -DFLOWPACK_FUZZ=ON && cmake --build build -j2; } >logs/build.log 2>&1; then
  echo "build failed: see $work/logs/build.log" >>"$summary"
  exit 1
fi
src/fuzz/make_seeds.sh "$work/seeds" "$repo/../shared/samples" >>logs/build.log 2>&1

tick="$(getconf CLK_TCK)"

# Processor seconds of a running process (user and system).
cpu_of() {
  awk -v tick="$tick" '{ sub(/^.*\) /, ""); print int(($12 + $13) / tick) }' "/proc/$1/stat" 2>/dev/null
}

run_target() {
  local t="$1" used=0 round=0 execs=0 pid now last_cov="" rc
  mkdir -p "corpus/$t" "findings/$t"
  : >"logs/$t.log"
  while ((used < limit && round < 50)); do
    round=$((round + 1))
    echo "=== round $round, $used s used" >>"logs/$t.log"
    "build/fuzz_$t" -artifact_prefix="$work/findings/$t/" -dict="src/fuzz/fuzz_$t.dict" \
      -print_final_stats=1 -timeout=60 -rss_limit_mb=2048 -max_total_time=360000 \
      "corpus/$t" "seeds/$t" >"logs/$t.round" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
      sleep 5
      now="$(cpu_of "$pid")"
      if [[ -n "$now" ]] && ((used + now >= limit)); then
        kill -INT "$pid"
        break
      fi
    done
    wait "$pid"
    rc=$?
    cat "logs/$t.round" >>"logs/$t.log"
    execs=$((execs + $(awk '/^stat::number_of_executed_units/ { n = $NF } END { print n + 0 }' "logs/$t.round")))
    cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "logs/$t.round" | tail -1)"
    [[ -n "$cov" ]] && last_cov="$cov"
    # Processor time of this subshell's children so far (every round has
    # ended); `times` is written to a file, since in a pipe it would run in
    # a new subshell that has no children.
    times >"logs/$t.times"
    used="$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); print int(u[1] * 60 + u[2] + s[1] * 60 + s[2]) }' "logs/$t.times")"
    echo "=== round $round ended with status $rc" >>"logs/$t.log"
  done
  rm -f "logs/$t.round" "logs/$t.times"
  local found
  found="$(ls "findings/$t" | tr '\n' ' ')"
  printf '%-13s inputs run %10d  %-22s CPU %5d s  rounds %2d  findings: %s\n' \
    "fuzz_$t" "$execs" "${last_cov:-cov: ?}" "$used" "$round" "${found:-none}" >>"$summary"
}

for t in "${targets[@]}"; do
  run_target "$t" &
  while (($(jobs -rp | wc -l) >= 2)); do
    wait -n
  done
done
wait
# A round stopped by its time limit ends at once, without emptying its
# private folder.
rm -rf tmp
echo "finished $(date -u '+%Y-%m-%d %H:%M UTC')" >>"$summary"
