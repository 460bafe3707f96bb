#!/usr/bin/env bash
# Builds the seed corpus of every fuzz target from the end-to-end cases:
# each input file of tests/golden/<case>/input becomes one seed, led by the
# three switch bytes that give the case's own switches (see fuzz_convert.h).
# Real model files (SAMPLES_DIR, by default ../shared/samples beside the
# repository) are added when present and small.
#   make_seeds.sh OUT_DIR [SAMPLES_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
golden="$here/../tests/golden"
out="$1"
samples="${2:-$here/../../shared/samples}"
separator=$'\n%%EVENTS%%\n'
targets=(wbnm rafts rafts_events rorb urbs kolva rows xp swmm)
for t in "${targets[@]}"; do
  rm -rf "${out:?}/$t"
  mkdir -p "$out/$t"
done

byte() { printf "\\$(printf %03o "$1")"; }

for case_dir in "$golden"/*/; do
  case_name="$(basename "$case_dir")"
  [[ -d "$case_dir/input" && -f "$case_dir/args" ]] || continue
  kind=wbnm flags=0 col=0 dt=0 events="" next_is_events=0
  while IFS= read -r arg || [[ -n "$arg" ]]; do
    if ((next_is_events)); then events="$arg"; next_is_events=0; continue; fi
    case "$arg" in
      -wbnm|-rafts|-rorb|-urbs|-kolva|-rows|-xp|-swmm) kind="${arg#-}" ;;
      -links) kind=swmm; flags=$((flags | 64)) ;;
      -runoff) kind=swmm ;;
      -ts1) flags=$(((flags & ~3) | 1)) ;;
      -csv) flags=$(((flags & ~3) | 2)) ;;
      -ts2) flags=$(((flags & ~3) | 3)) ;;
      -s0) flags=$((flags | 4)) ;;
      -e0) flags=$((flags | 8)) ;;
      -thour) flags=$((flags | 16)) ;;
      -mw|-date) flags=$((flags | 64)) ;;
      -col*) flags=$((flags | 128)); col=$(( ${arg#-col} & 255 )) ;;
      -dt*) dt="${arg#-dt}"; dt="${dt%%.*}"; [[ "$dt" =~ ^[0-9]+$ ]] || dt=0; dt=$((dt & 255)) ;;
      -mr) next_is_events=1 ;;
      -*) ;;
      *\**) flags=$((flags | 32)) ;;
    esac
  done <"$case_dir/args"
  target="$kind"
  [[ -n "$events" ]] && target=rafts_events
  while IFS= read -r -d '' file; do
    rel="${file#"$case_dir/input/"}"
    [[ "$rel" == "$events" ]] && continue
    seed="$out/$target/${case_name}__${rel//\//_}"
    {
      byte "$flags"; byte "$col"; byte "$dt"
      if [[ -n "$events" ]]; then
        cat "$case_dir/input/$events"
        printf '%s' "$separator"
      fi
      cat "$file"
    } >"$seed"
  done < <(find "$case_dir/input" -type f -print0 | sort -z)
done

# Small real model files, in each output format.
if [[ -d "$samples" ]]; then
  for kind in wbnm rorb xp swmm5; do
    [[ -d "$samples/$kind" ]] || continue
    for file in "$samples/$kind"/*; do
      [[ -f "$file" && $(stat -c %s "$file") -le 131072 ]] || continue
      for format in 0 2 3; do
        target=${kind%5}
        { byte "$format"; byte 0; byte 5; cat "$file"; } >"$out/$target/sample__$(basename "$file")__$format"
      done
    done
  done
fi
