#!/usr/bin/env bash
# Conversion benchmark: builds flowpack for speed, writes large input files
# and converts each, printing input MB/s, values written per second and peak
# resident memory.
#   bench/run.sh            every input kind the benchmark knows
#   bench/run.sh wbnm       one of them
#   bench/run.sh many       a folder of many files, with -j1 and on every core
#   bench/run.sh python     the Python module's flowpack.read on the WBNM, RORB
#                           and SWMM 5 files against plain pandas (python_bench.py)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v /usr/bin/time >/dev/null || { apt-get update && apt-get install -y time; }
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFLOWPACK_TESTS=OFF -DFLOWPACK_BENCH=ON >/dev/null
cmake --build build-bench -j2 >/dev/null
mkdir -p bench/data
data=$(cd bench/data && pwd)
bin=$(pwd)/build-bench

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

# measure NAME INPUT ARGS...: converts INPUT in bench/data five times and
# reports the median run (a shared machine's disk makes single runs noisy):
# input MB/s, values written per second and peak resident memory.
measure() {
  local name=$1 input=$2; shift 2
  local mb; mb=$(awk "BEGIN{printf \"%.1f\", $(stat -L -c %s "$data/$input")/1e6}")
  : >"$data/times.txt"
  for _ in 1 2 3 4 5; do
    # Each run writes its outputs afresh, as a first conversion does.
    find "$data" -maxdepth 1 \( -name '*.ts1' -o -name '*_peak_Q*' \) -delete
    (cd "$data" && /usr/bin/time -f "%e %M" -o time.txt "$bin/flowpack" -b "$@" "$input" >/dev/null)
    cat "$data/time.txt" >>"$data/times.txt"
  done
  read -r seconds kb < <(sort -n "$data/times.txt" | sed -n 3p)
  awk -v n="$name" -v mb="$mb" -v s="$seconds" -v kb="$kb" -v values="$(written_values)" \
    'BEGIN{t=(s>0?s:0.01); printf "%-8s %8.1f MB in %6.2f s = %7.1f MB/s, %6.1f M values written/s, peak memory %7.1f MB\n",
           n, mb, s, mb/t, values/t/1e6, kb/1024}'
}

what=${1:-all}
if [[ $what == all || $what == wbnm ]]; then
  [[ -f $data/big_Meta.out ]] || "$bin/flowpack_bench_gen" "$data/big_Meta.out" 500 5000
  measure wbnm big_Meta.out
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
