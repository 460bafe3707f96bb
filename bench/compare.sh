#!/usr/bin/env bash
# Two builds of flowpack timed against each other on the inputs of
# bench/run.sh (which must have written them into bench/data first):
#   bench/compare.sh OLD_FLOWPACK NEW_FLOWPACK [runs] [kind ...]
# Each kind is converted with -j1 by the two in turns, `runs` times each (7
# by default), so that whatever else the machine does falls on both alike;
# the median CPU time (user + system) of each and their ratio, the peak
# memory of each, and whether every output of the two is the same byte for
# byte are printed; then the start-up time of --version of each (the least
# of `runs` batches of 200), with the load average.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
runs=${3:-7}
shift $(($# < 3 ? $# : 3))
kinds=("$@")
((${#kinds[@]})) || kinds=(wbnm wbnm2017 rafts rorb urbs xp swmm swmm1g kolva rows)
data=$(cd bench/data && pwd)

args_of() {
  case $1 in
    wbnm) echo "big_Meta.out" ;;
    wbnm2017) echo "-mw big2017_Meta.out" ;;
    swmm1g) echo "-swmm big_swmm_1g.out" ;;
    rafts) echo "-rafts -mr events.txt big.loc" ;;
    rorb) echo "-rorb -dt15 big_rorb.out" ;;
    urbs) echo "-urbs big_urbs.q" ;;
    xp) echo "-xp big.int" ;;
    swmm) echo "-swmm big_swmm.out" ;;
    kolva) echo "-kolva big.bc" ;;
    rows) echo "-rows big_rows.txt" ;;
  esac
}

# cpu_seconds BINARY OUTDIR ARGS...: converts in OUTDIR, prints user+system
# seconds and peak memory in KB.
cpu_seconds() {
  local bin=$1 out=$2; shift 2
  rm -rf "$out" && mkdir -p "$out"
  local arg links=()
  for arg in "$@"; do
    [[ -f $data/$arg ]] && ln -s "$data/$arg" "$out/$arg"
  done
  (cd "$out" && /usr/bin/time -f "%U %S %M" -o ../cpu.txt "$bin" -b -j1 "$@" >console.txt </dev/null) || true
  tail -1 "$out/../cpu.txt" | awk '{printf "%.3f %d\n", $1 + $2, $3}'
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# startup_ms BINARY: the least of `runs` batches of 200 runs of --version,
# in milliseconds a run.
startup_ms() {
  local best= start end t
  for ((r = 0; r < runs; ++r)); do
    start=$(date +%s%N)
    for _ in $(seq 200); do "$1" --version >/dev/null; done
    end=$(date +%s%N)
    t=$(awk -v s="$start" -v e="$end" 'BEGIN{print (e - s) / 200 / 1e6}')
    best=$(awk -v t="$t" -v b="$best" 'BEGIN{print (b == "" || t < b) ? t : b}')
  done
  echo "$best"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf "%-8s %9s %9s %7s %9s %9s  %s\n" kind old_s new_s new/old old_MB new_MB outputs
for kind in "${kinds[@]}"; do
  read -r -a args <<<"$(args_of "$kind")"
  : >"$work/old.txt"
  : >"$work/new.txt"
  for ((r = 0; r < runs; ++r)); do
    cpu_seconds "$old" "$work/old" "${args[@]}" >>"$work/old.txt"
    cpu_seconds "$new" "$work/new" "${args[@]}" >>"$work/new.txt"
  done
  same=identical
  for f in "$work/old"/*; do
    name=$(basename "$f")
    [[ -L $f || $name == console.txt ]] && continue
    cmp -s "$f" "$work/new/$name" || same="DIFFER: $name"
  done
  o=$(median <"$work/old.txt")
  n=$(median <"$work/new.txt")
  om=$(awk '{print $2}' "$work/old.txt" | median)
  nm=$(awk '{print $2}' "$work/new.txt" | median)
  printf "%-8s %9s %9s %7.3f %9.1f %9.1f  %s  load %s\n" "$kind" "$o" "$n" "$(awk "BEGIN{print $n/$o}")" \
    "$(awk "BEGIN{print $om/1024}")" "$(awk "BEGIN{print $nm/1024}")" "$same" "$(cut -d' ' -f1 /proc/loadavg)"
done
so=$(startup_ms "$old")
sn=$(startup_ms "$new")
printf "%-8s %8.3fms %8.3fms %7.3f  --version  load %s\n" startup "$so" "$sn" "$(awk "BEGIN{print $sn/$so}")" \
  "$(cut -d' ' -f1 /proc/loadavg)"
