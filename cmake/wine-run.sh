#!/bin/sh
# Runs a Windows program under wine in the given prefix:
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is made on first use (once, even when tests start in parallel);
# wine's own diagnostics are silenced so that only the program speaks.
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
ready="$prefix/drive_c/windows/system32/kernel32.dll"
if [ ! -f "$ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    # A prefix left half made by an interrupted start is made again.
    for attempt in 1 2; do
      [ -f "$ready" ] && break
      rm -rf "$prefix"
      wineboot --init >/dev/null 2>&1
      wineserver --wait
    done
  ) 9>"$prefix.lock"
  if [ ! -f "$ready" ]; then
    echo "wine-run.sh: could not make the wine prefix $prefix" >&2
    exit 125
  fi
fi
exec wine "$@"
