#!/bin/bash
# liftdesk.exe itself under Wine, drawn by the Windows platform plugin on a virtual X display,
# against the Linux liftdesk-sim: driven through its controls by the LIFTDESK_TEST_STEPS hook
# (app/start_report.h), it opens the link, sets and queries a floor and an unlock time, reads the
# whole unit and closes the link; then the unit's state file must hold what was set.
#   program_under_wine.sh WINE_RUN WINE_PREFIX LIFTDESK_EXE LIFTDESK_SIM RES_DIR com|tcp
# com: through a COM port mapped to the unit's pseudo-terminal (a link in the prefix's dosdevices
#      folder); tcp: over tcp://127.0.0.1:PORT to the unit listening on a port the system picks.
# Prints "query all: N ms for M requests" (the whole unit read through the window) for the figures.
set -euo pipefail
wine_run=$1 prefix=$2 program=$3 sim=$4 res=$5 way=$6
source "$(dirname "$0")/unit_for_wine.sh"
case $way in
com) start_unit com com59 ;;
tcp) start_unit tcp ;;
*) echo "usage: $0 WINE_RUN WINE_PREFIX LIFTDESK_EXE LIFTDESK_SIM RES_DIR com|tcp"; exit 2 ;;
esac

# Started from a folder holding the shipped language files and settings, as the portable zip is.
mkdir -p "$work/program/Language"
cp "$res"/Language/*.ini "$work/program/Language/"
cp "$res/setting.ini" "$work/program/"

# Controls by number (window/control_id.h): 1003 port box, 1005 Open, 1006 Close, 1018 status line,
# 1033/1034/1035 port 3's floor box, Query and Set, 1015/1076/1077/1070 the first unlock time's list,
# Set, Query and result box, 1025 Query all.
steps="type:1003=$port;press:1005;idle;show:1018"
steps+=";type:1033=321;press:1035;idle;type:1033=;press:1034;idle;show:1033"
steps+=";type:1015=45;press:1076;idle;press:1077;idle;show:1070"
steps+=";mark;press:1025;idle;mark;show:1033"
steps+=";press:1006;idle;show:1018"

report=$(cd "$work/program" && LIFTDESK_TEST_STEPS=$steps xvfb-run -a -s '-screen 0 1280x1024x24' \
  "$wine_run" "$prefix" "$program" 2>"$work/program.err" | tr -d '\r' || true)
echo "$report"

expect "every step ran" "steps=done" "$(tail -n 1 <<<"$report")"
expect "the link opens" "1" "$(grep -c '^1018=.*\(opened\|Connected\)' <<<"$report" || true)"
expect "the floor is set" "1" "$(grep -c '^notice=Floor number set\.$' <<<"$report" || true)"
expect "and read back, alone and with the whole unit" "1033=321 1033=321" "$(grep '^1033=' <<<"$report" | xargs)"
expect "the unlock time is read back" "1070=45" "$(grep '^1070=' <<<"$report" || true)"
expect "the link closes" "1018=Serial port closed." "$(grep '^1018=' <<<"$report" | tail -n 1)"
expect "the unit holds the floor" "1" "$(grep -c '^Port3=321\r\?$' "$work/unit-state.ini" || true)"
expect "the unit holds the unlock time" "1" "$(grep -c '^UnlockTime1=45\r\?$' "$work/unit-state.ini" || true)"

marks=($(sed -n 's/^mark-ms=//p' <<<"$report"))
[ ${#marks[@]} -eq 2 ] && echo "query all: $((marks[1] - marks[0])) ms"
[ "$failures" -eq 0 ] || { echo "--- program's errors"; tail -20 "$work/program.err"; echo "--- simulated unit's log"; tail -20 "$work/sim.log"; exit 1; }
