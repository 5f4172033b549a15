#!/bin/bash
# The Windows figures, measured in this build under Wine and printed for quoting:
#   scripts/windows-figures.sh [BUILD_DIR]    (after scripts/windows-build.sh has built BUILD_DIR)
# - the installer's size and the installed size (the staged files the installer puts in place), and
#   the time of a silent install and of a silent uninstall;
# - the window's start under Wine, prefix warm (every start after a first, untimed one), against
#   the smallest Qt Widgets window started the same way (tests/windows/minimal_qt_window.cpp), both
#   drawn by the Windows platform plugin on a virtual X display; the median of five starts each;
# - the round trip of one request through a COM port mapped to the Linux simulated unit: the
#   window's Query all (liftdesk.exe driven by its LIFTDESK_TEST_STEPS hook, timed between two
#   marks) against liftctl.exe's dump less a one-request get (which takes its process start out),
#   each divided by the requests the unit logged; and the window's Query all over tcp:// beside it.
# The windows are drawn on a virtual X display with a window manager (openbox), as on a desktop:
# without one, Wine's X11 driver waits 2 s for every hidden window (a closed progress dialog) to
# be withdrawn, which would pass for time on the line.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-build-windows}" && pwd)
wine_run=$source_dir/scripts/wine-run.sh
prefix=$build_dir/wine-prefix
sim=$build_dir/host/sim/liftdesk-sim
program=$build_dir/app/liftdesk.exe
liftctl=$build_dir/cli/liftctl.exe
minimal=$build_dir/tests/minimal_qt_window.exe
setup=$(ls "$build_dir"/liftdesk-*-setup.exe | head -n 1)
stage=$(ls -d "$build_dir"/package/liftdesk-*-windows-x86_64 | head -n 1)
for file in "$sim" "$program" "$liftctl" "$minimal" "$setup" "$stage"; do
  [ -e "$file" ] || { echo "windows-figures: no $file (build first: scripts/windows-build.sh)"; exit 1; }
done

# desktop COMMAND...: runs COMMAND with DISPLAY set to a virtual display of its own with openbox.
desktop() {
  local dir x_pid wm_pid status=0
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  x_pid=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  DISPLAY=:$(cat "$dir/display") openbox >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  DISPLAY=:$(cat "$dir/display") "$@" || status=$?
  kill "$wm_pid" "$x_pid" 2>/dev/null; wait "$wm_pid" "$x_pid" 2>/dev/null || true
  rm -rf "$dir"
  return $status
}

mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { tr ' ' '\n' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "windows figures ($(date -u '+%Y-%m-%d %H:%M UTC'), Wine $(wine --version 2>/dev/null | sed 's/^wine-//'))"
echo "  installer $(basename "$setup"): $(mib "$(stat -c %s "$setup")")"
echo "  installed: $(mib "$(du -sb "$stage" | cut -f1)") in $(find "$stage" -type f | wc -l) files, uninstaller aside"

# A silent install into a folder of its own and its silent uninstall (waited for: _?=), timed.
install_win='C:\liftdesk-figures-install'
install_dir=$prefix/drive_c/liftdesk-figures-install
t0=$(now_ms)
"$wine_run" "$prefix" "$setup" /S "/D=$install_win" >/dev/null 2>&1
install_ms=$(($(now_ms) - t0))
t0=$(now_ms)
"$wine_run" "$prefix" "$install_dir/uninstall.exe" /S "_?=$install_win" >/dev/null 2>&1
uninstall_ms=$(($(now_ms) - t0))
rm -rf "$install_dir"
echo "  silent install under Wine: $install_ms ms; silent uninstall: $uninstall_ms ms"

# Start-up: all starts on one virtual display, the programs alternated so that load hits both alike.
starts=$(desktop bash -c '
  wine_run=$1 prefix=$2 program=$3 minimal=$4
  now_ms() { echo $(($(date +%s%N) / 1000000)); }
  start() { local t0; t0=$(now_ms); LIFTDESK_EXIT_AFTER_START=1 "$wine_run" "$prefix" "$1" >/dev/null 2>&1; echo $(($(now_ms) - t0)); }
  start "$program" >/dev/null; start "$minimal" >/dev/null
  for _ in 1 2 3 4 5; do echo "window $(start "$program")"; echo "minimal $(start "$minimal")"; done
' starts "$wine_run" "$prefix" "$program" "$minimal")
window_ms=$(sed -n 's/^window //p' <<<"$starts" | xargs | median)
minimal_ms=$(sed -n 's/^minimal //p' <<<"$starts" | xargs | median)
echo "  window start under Wine (prefix warm): $window_ms ms; minimal Qt window: $minimal_ms ms;" \
  "ratio $(awk -v a="$window_ms" -v b="$minimal_ms" 'BEGIN { printf "%.2f", a / b }')"

# Round trip through a mapped COM port.
sim_options=--verbose
source "$source_dir/tests/windows/unit_for_wine.sh"
start_unit com com61
requests() { grep -c '^<- ' "$work/sim.log" || true; }
mkdir -p "$work/program/Language"
cp "$source_dir"/res/Language/*.ini "$work/program/Language/"
cp "$source_dir/res/setting.ini" "$work/program/"
# Query all in the window through $port, three times over: sets window_total (ms, the median) and
# window_requests (of one Query all).
window_query_all() {
  local report marks before
  before=$(requests)
  report=$(cd "$work/program" && LIFTDESK_TEST_STEPS="type:1003=$port;press:1005;idle;mark;press:1025;idle;mark;press:1025;idle;mark;press:1025;idle;mark;press:1006;idle" \
    desktop "$wine_run" "$prefix" "$program" 2>/dev/null | tr -d '\r' || true)
  grep -q '^steps=done$' <<<"$report" || { echo "windows-figures: the window's Query all did not run"; echo "$report"; exit 1; }
  marks=($(sed -n 's/^mark-ms=//p' <<<"$report"))
  window_requests=$((($(requests) - before) / 3))
  window_total=$(echo $((marks[1] - marks[0])) $((marks[2] - marks[1])) $((marks[3] - marks[2])) | median)
}
window_query_all
on_unit() { (cd "$work" && "$wine_run" "$prefix" "$liftctl" --port "$port" "$@"); }  # liftctl.exe on $port
liftctl_timed() { local t0; t0=$(now_ms); on_unit "$@" >/dev/null; echo $(($(now_ms) - t0)); }
# Each liftctl.exe figure is the median of seven runs, get and dump alternated, as a process start
# under Wine varies by more than a short dump's time on the line. The dump is long: the unit is
# put in extension-number mode, where a dump reads every port's 16 extensions too (279 requests),
# and back afterwards.
function_before=$(on_unit get function | tr -d '\r')
on_unit set function ext-setting >/dev/null
get_runs= dump_runs=
for _ in 1 2 3 4 5 6 7; do
  before=$(requests); get_runs+=" $(liftctl_timed get floor 3)"; get_requests=$(($(requests) - before))
  before=$(requests); dump_runs+=" $(liftctl_timed dump unit.ini)"; dump_requests=$(($(requests) - before))
done
get_ms=$(xargs <<<"$get_runs" | median)
dump_ms=$(xargs <<<"$dump_runs" | median)
on_unit set function "$function_before" >/dev/null
window_rt=$(awk -v t="$window_total" -v n="$window_requests" 'BEGIN { printf "%.2f", t / n }')
liftctl_rt=$(awk -v d="$dump_ms" -v g="$get_ms" -v n="$dump_requests" -v m="$get_requests" 'BEGIN { printf "%.2f", (d - g) / (n - m) }')
echo "  round trip through COM (mapped to the simulated unit): window $window_rt ms" \
  "(Query all: $window_total ms, $window_requests requests); liftctl.exe $liftctl_rt ms" \
  "(dump $dump_ms ms, $dump_requests requests, less get $get_ms ms, $get_requests request, medians of 7);" \
  "ratio $(awk -v a="$window_rt" -v b="$liftctl_rt" 'BEGIN { printf "%.2f", a / b }')"

# The same Query all over tcp://, for comparison: what the COM port's way under Wine adds.
com_total=$window_total com_requests=$window_requests
kill "$sim_pid" && wait "$sim_pid" 2>/dev/null || true
rm -f "$prefix/dosdevices/$mapped_com"
sim_pid= mapped_com=
start_unit tcp
window_query_all
echo "  the window's round trip over tcp:// (same unit, for comparison):" \
  "$(awk -v t="$window_total" -v n="$window_requests" 'BEGIN { printf "%.2f", t / n }') ms" \
  "(Query all: $window_total ms, $window_requests requests)"
