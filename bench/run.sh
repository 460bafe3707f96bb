#!/usr/bin/env bash
# Conversion benchmark: builds flowpack for speed, writes large input files
# and converts each with -j1 and with the default number of threads (one per
# hardware thread), printing for each kind input MB/s, values written per
# second, wall and CPU time of the default against -j1, and peak resident
# memory of both; and the start-up time of `flowpack --version`.
#   bench/run.sh            every input kind the benchmark knows
#   bench/run.sh wbnm       one of them
#   bench/run.sh startup    only the start-up time
#   bench/run.sh many       a folder of many files, with -j1 and on every core
#   bench/run.sh python     the Python module's flowpack.read on the WBNM, RORB
#                           and SWMM 5 files against plain pandas (python_bench.py)
# RUNS (default 5) sets how many times each is converted; the least of each
# is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v /usr/bin/time >/dev/null || { apt-get update && apt-get install -y time; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFLOWPACK_TESTS=OFF -DFLOWPACK_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
mkdir -p bench/data
data=$(cd bench/data && pwd)
bin=$(pwd)/build-bench
runs=${RUNS:-5}

# written_values: the values the last conversion wrote, counted from its
# .ts1 outputs (each states its series and steps on its first line that is
# not a comment); a series shorter than the axis counts its blank cells too.
written_values() {
  local total=0 counts f
  for f in "$data"/*.ts1; do
    [[ -f $f ]] || continue
    counts=$(awk -F, '!/^!/ {print $1 * $2; exit}' "$f")
    total=$((total + ${counts:-0}))
  done
  echo "$total"
}

# least FILE COLUMN: the smallest number in that column of the file.
least() { awk -v c="$2" 'NR == 1 || $c < m {m = $c} END {print m}' "$1"; }

# measure NAME INPUT ARGS...: converts INPUT in bench/data `runs` times with
# -j1 and as many with the default, in turns, so that whatever else a shared
# machine does falls on both alike, and reports the least of each: wall
# seconds, CPU seconds (user + system, every thread) and peak resident
# memory, and the default's ratios to -j1 (the load average is shown, as
# other work on the machine makes every figure slower).
measure() {
  local name=$1 input=$2; shift 2
  local mb; mb=$(awk "BEGIN{printf \"%.1f\", $(stat -L -c %s "$data/$input")/1e6}")
  : >"$data/times_j1.txt"
  : >"$data/times_all.txt"
  for ((r = 0; r < runs; ++r)); do
    for threads in j1 all; do
      # Each run writes its outputs afresh, as a first conversion does.
      find "$data" -maxdepth 1 \( -name '*.ts1' -o -name '*_peak_Q*' \) -delete
      (cd "$data" && /usr/bin/time -f "%e %U %S %M" -o time.txt "$bin/flowpack" -b \
        $([[ $threads == j1 ]] && echo -j1) "$@" "$input" >/dev/null)
      awk '{print $1, $2 + $3, $4}' "$data/time.txt" >>"$data/times_$threads.txt"
    done
  done
  awk -v n="$name" -v mb="$mb" -v values="$(written_values)" -v load="$(cut -d' ' -f1 /proc/loadavg)" \
    -v w1="$(least "$data/times_j1.txt" 1)" -v c1="$(least "$data/times_j1.txt" 2)" \
    -v m1="$(least "$data/times_j1.txt" 3)" -v wa="$(least "$data/times_all.txt" 1)" \
    -v ca="$(least "$data/times_all.txt" 2)" -v ma="$(least "$data/times_all.txt" 3)" \
    'BEGIN{t=(wa>0?wa:0.01); printf "%-9s %7.1f MB %7.1f MB/s %6.1f M values/s | wall %6.2f s, -j1 %6.2f s = %.2fx | cpu %6.2f s, -j1 %6.2f s = %.2fx | memory %7.1f MB, -j1 %7.1f MB = %.2fx | load %s\n",
           n, mb, mb/t, values/t/1e6, wa, w1, wa/(w1>0?w1:0.01), ca, c1, ca/(c1>0?c1:0.01), ma/1024, m1/1024, ma/(m1>0?m1:1), load}'
}

# The start-up of a process that converts nothing: the least of `runs`
# batches of 200 runs of --version, per run, and its peak memory.
startup() {
  local best= t start end
  for ((r = 0; r < runs; ++r)); do
    start=$(date +%s%N)
    for _ in $(seq 200); do "$bin/flowpack" --version >/dev/null; done
    end=$(date +%s%N)
    t=$(awk -v s="$start" -v e="$end" 'BEGIN{print (e - s) / 200 / 1e6}')
    best=$(awk -v t="$t" -v b="$best" 'BEGIN{print (b == "" || t < b) ? t : b}')
  done
  /usr/bin/time -f "%M" -o "$data/time.txt" "$bin/flowpack" --version >/dev/null
  printf "startup   --version %.3f ms, peak memory %.1f MB | load %s\n" "$best" \
    "$(awk '{print $1/1024}' "$data/time.txt")" "$(cut -d' ' -f1 /proc/loadavg)"
}

what=${1:-all}
if [[ $what == all || $what == startup ]]; then
  startup
fi
if [[ $what == all || $what == wbnm ]]; then
  [[ -f $data/big_Meta.out ]] || "$bin/flowpack_bench_gen" "$data/big_Meta.out" 500 5000
  measure wbnm big_Meta.out
fi
# An ARR 2016 ensemble in one WBNM 2017 file: 100 simulations, read with -mw.
if [[ $what == all || $what == wbnm2017 ]]; then
  [[ -f $data/big2017_Meta.out ]] || "$bin/flowpack_bench_gen_wbnm2017" "$data/big2017_Meta.out"
  measure wbnm2017 big2017_Meta.out -mw
fi
if [[ $what == all || $what == rafts ]]; then
  [[ -f $data/big.loc ]] || (cd "$data" && "$bin/flowpack_bench_rafts" big.loc events.txt)
  measure rafts big.loc -rafts -mr events.txt
fi
if [[ $what == all || $what == rorb ]]; then
  [[ -f $data/big_rorb.out ]] || "$bin/flowpack_bench_gen_rorb" "$data/big_rorb.out"
  measure rorb big_rorb.out -rorb -dt15
fi
if [[ $what == all || $what == urbs ]]; then
  [[ -f $data/big_urbs.q ]] || "$bin/flowpack_bench_gen_urbs" "$data/big_urbs.q"
  measure urbs big_urbs.q -urbs
fi
if [[ $what == all || $what == xp ]]; then
  [[ -f $data/big.int ]] || "$bin/flowpack_bench_gen_xp" "$data/big.int" 1000 5000
  measure xp big.int -xp
fi
if [[ $what == all || $what == swmm ]]; then
  [[ -f $data/big_swmm.out ]] || "$bin/flowpack_bench_gen_swmm" "$data/big_swmm.out" 1000 10000
  measure swmm big_swmm.out -swmm
  measure swmm-dep big_swmm.out -vardepth
  # One pollutant more in every object's variables: its concentration in every node.
  [[ -f $data/big_swmm_tss.out ]] || "$bin/flowpack_bench_gen_swmm" "$data/big_swmm_tss.out" 1000 10000 1
  measure swmm-tss big_swmm_tss.out -varTSS
fi
# A week of five-minute results over a network twice as big: over 1 GB.
if [[ $what == all || $what == swmm1g ]]; then
  [[ -f $data/big_swmm_1g.out ]] || "$bin/flowpack_bench_gen_swmm" "$data/big_swmm_1g.out" 2000 10000
  measure swmm1g big_swmm_1g.out -swmm
fi
if [[ $what == all || $what == kolva ]]; then
  [[ -f $data/big.bc ]] || "$bin/flowpack_bench_gen_kolva" "$data/big.bc" 1000 10000
  measure kolva big.bc -kolva
fi
if [[ $what == all || $what == rows ]]; then
  [[ -f $data/big_rows.txt ]] || "$bin/flowpack_bench_gen_rows" "$data/big_rows.txt" 1000 10000
  measure rows big_rows.txt -rows
fi
# The Python module against the plain-pandas way of reading the same files,
# with Debian's interpreter (the one with numpy and pandas).
if [[ $what == python ]]; then
  [[ -f $bin/python/flowpack/__init__.py ]] || { echo "The Python module was not built" >&2; exit 1; }
  [[ -f $data/big_Meta.out ]] || "$bin/flowpack_bench_gen" "$data/big_Meta.out" 500 5000
  [[ -f $data/big_rorb.out ]] || "$bin/flowpack_bench_gen_rorb" "$data/big_rorb.out"
  [[ -f $data/big_swmm.out ]] || "$bin/flowpack_bench_gen_swmm" "$data/big_swmm.out" 1000 10000
  PYTHONPATH=$bin/python /usr/bin/python3 bench/python_bench.py "$data"
fi
# A study: 400 WBNM files of about 1.5 MB and four large XP files in one
# folder, converted with -j1 and with the default number of workers (one per
# hardware thread).
if [[ $what == all || $what == many ]]; then
  many=$data/many
  if [[ ! -f $many/complete ]]; then
    mkdir -p "$many"
    "$bin/flowpack_bench_gen" "$many/one_Meta.out" 30 500
    for i in $(seq -w 1 400); do cp "$many/one_Meta.out" "$many/s${i}_Meta.out"; done
    rm "$many/one_Meta.out"
    for i in 1 2 3 4; do "$bin/flowpack_bench_gen_xp" "$many/x$i.int" 500 5000; done
    touch "$many/complete"
  fi
  # many_seconds [SWITCH]: the seconds both conversions of the folder take.
  many_seconds() {
    find "$many" \( -name '*.ts1' -o -name '*.csv' \) -delete
    local start end
    start=$(date +%s.%N)
    (cd "$many" && "$bin/flowpack" -b ${1:+"$1"} '*_Meta.out' >/dev/null &&
      "$bin/flowpack" -b -xp ${1:+"$1"} '*.int' >/dev/null)
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN{print e - s}'
  }
  # The best of five runs of each, taken in turns, so that a burst of other
  # work on a shared machine slows both alike.
  one=
  all=
  for _ in 1 2 3 4 5; do
    t=$(many_seconds -j1)
    one=$(awk -v t="$t" -v b="$one" 'BEGIN{print (b == "" || t < b) ? t : b}')
    t=$(many_seconds)
    all=$(awk -v t="$t" -v b="$all" 'BEGIN{print (b == "" || t < b) ? t : b}')
  done
  mb=$(du -cm "$many"/*_Meta.out "$many"/*.int | tail -1 | cut -f1)
  awk -v mb="$mb" -v one="$one" -v all="$all" -v n="$(nproc)" \
    'BEGIN{printf "many     %6d MB in 404 files: -j1 %6.2f s, %d workers %6.2f s = %.2fx\n", mb, one, n, all, one/all}'
fi
