#!/usr/bin/env bash
# Two builds of flowpack timed against each other on the inputs of
# bench/run.sh (which must have written them into bench/data first):
#   bench/compare.sh OLD_FLOWPACK NEW_FLOWPACK [runs] [kind ...]
# Each kind is converted by the two in turns, `runs` times each (7 by
# default), so that whatever else the machine does falls on both alike; the
# median CPU time (user + system) of each and their ratio are printed, and
# every output of the two is compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
runs=${3:-7}
shift $(($# < 3 ? $# : 3))
kinds=("$@")
((${#kinds[@]})) || kinds=(wbnm rafts rorb urbs xp swmm kolva rows)
data=$(cd bench/data && pwd)

args_of() {
  case $1 in
    wbnm) echo "big_Meta.out" ;;
    rafts) echo "-rafts -mr events.txt big.loc" ;;
    rorb) echo "-rorb -dt15 big_rorb.out" ;;
    urbs) echo "-urbs big_urbs.q" ;;
    xp) echo "-xp big.int" ;;
    swmm) echo "-swmm big_swmm.out" ;;
    kolva) echo "-kolva big.bc" ;;
    rows) echo "-rows big_rows.txt" ;;
  esac
}

# cpu_seconds BINARY OUTDIR ARGS...: converts in OUTDIR, prints user+system s.
cpu_seconds() {
  local bin=$1 out=$2; shift 2
  rm -rf "$out" && mkdir -p "$out"
  local arg links=()
  for arg in "$@"; do
    [[ -f $data/$arg ]] && ln -s "$data/$arg" "$out/$arg"
  done
  (cd "$out" && /usr/bin/time -f "%U %S" -o ../cpu.txt "$bin" -b -j1 "$@" >console.txt </dev/null) || true
  tail -1 "$out/../cpu.txt" | awk '{printf "%.3f\n", $1 + $2}'
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf "%-6s %9s %9s %7s  %s\n" kind old_s new_s new/old outputs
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
  printf "%-6s %9s %9s %7.3f  %s\n" "$kind" "$o" "$n" "$(awk "BEGIN{print $n/$o}")" "$same"
done
