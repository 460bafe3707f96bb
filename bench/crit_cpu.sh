#!/usr/bin/env bash
# CPU time of -crit over a design-storm study, two builds in turns:
#   bench/crit_cpu.sh OLD_FLOWPACK NEW_FLOWPACK [AEPS DURATIONS PATTERNS LOCATIONS STEPS]
# The default study has 900 runs (10 AEPs x 9 durations x 10 patterns), 5
# locations and 200 ten-minute steps, made by generate_study.py once into
# bench/data/study_crit. Each build converts it with -b -j1 -crit, each into
# a folder of its own, nine times in turns (old, new, old, ...) after one
# warm-up each; prints every run's user + system seconds, the least of each
# build and their ratio (new / old), and the machine's load before and after.
# Build both for speed (Release, no sanitizers): an older commit in a git
# worktree of its own, e.g.
#   git worktree add ../old COMMIT && cmake -S ../old -B ../old/build-rel \
#     -DCMAKE_BUILD_TYPE=Release -DFLOWPACK_TESTS=OFF && cmake --build ../old/build-rel --target flowpack
set -euo pipefail
[[ $# -ge 2 ]] || { sed -n 2,14p "$0"; exit 2; }
command -v /usr/bin/time >/dev/null || { apt-get update && apt-get install -y time; }
old=$(realpath "$1")
new=$(realpath "$2")
shape=("${3:-10}" "${4:-9}" "${5:-10}" "${6:-5}" "${7:-200}")
cd "$(dirname "$0")"
data=$(pwd)/data/study_crit_${shape[0]}_${shape[1]}_${shape[2]}_${shape[3]}_${shape[4]}
if [[ ! -d $data/in ]]; then
  /usr/bin/python3 generate_study.py "$data/in" "${shape[@]}"
fi
mkdir -p "$data/old" "$data/new"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

# cpu BUILD FOLDER: the user + system seconds of one -crit run.
cpu() {
  (cd "$2" && /usr/bin/time -f "%U %S" -o time.txt "$1" -b -j1 -crit '../in/*_Meta.out' >/dev/null)
  awk '{printf "%.3f\n", $1 + $2}' "$2/time.txt"
}
cpu "$old" "$data/old" >/dev/null
cpu "$new" "$data/new" >/dev/null
: >"$data/times.txt"
for _ in 1 2 3 4 5 6 7 8 9; do
  echo "$(cpu "$old" "$data/old") $(cpu "$new" "$data/new")" >>"$data/times.txt"
done
awk 'BEGIN{o=1e9; n=1e9}
     {print "  old " $1 " s, new " $2 " s"; if ($1 < o) o = $1; if ($2 < n) n = $2}
     END{printf "least: old %.3f s, new %.3f s, new/old %.2f\n", o, n, n / o}' "$data/times.txt"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
