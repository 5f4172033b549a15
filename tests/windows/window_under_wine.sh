#!/bin/bash
# The Windows window under Wine against the Linux liftdesk-sim: opens the link, queries and sets a
# floor and an unlock time (app_given_unit_tests.exe, offscreen), then checks what the unit holds
# in its state file.
#   window_under_wine.sh WINE_RUN WINE_PREFIX GIVEN_UNIT_TESTS_EXE LIFTDESK_SIM com|tcp
# com: through a COM port mapped to the unit's pseudo-terminal (a link in the prefix's dosdevices
#      folder); tcp: over tcp://127.0.0.1:PORT to the unit listening on a port the system picks.
set -euo pipefail
wine_run=$1 prefix=$2 tests_exe=$3 sim=$4 way=$5
com=com58

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [ "$way" == com ] && rm -f "$prefix/dosdevices/$com"
  rm -rf "$work"
}
trap cleanup EXIT

case $way in
com)
  "$sim" --link "$work/unit" --state "$work/unit-state.ini" >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 100); do [ -e "$work/unit" ] && break; sleep 0.1; done
  [ -e "$work/unit" ] || { echo "the simulated unit did not start"; cat "$work/sim.log"; exit 1; }
  "$wine_run" "$prefix"
  ln -sfn "$(readlink -f "$work/unit")" "$prefix/dosdevices/$com"
  port=${com^^}
  ;;
tcp)
  "$sim" --listen 127.0.0.1:0 --state "$work/unit-state.ini" >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 100); do [ -n "$(head -n 1 "$work/sim.out" 2>/dev/null)" ] && break; sleep 0.1; done
  port=$(head -n 1 "$work/sim.out" | sed -n 's/^ready \(tcp:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p')
  [ -n "$port" ] || { echo "the simulated unit did not start"; cat "$work/sim.out" "$work/sim.log"; exit 1; }
  ;;
*) echo "usage: $0 WINE_RUN WINE_PREFIX GIVEN_UNIT_TESTS_EXE LIFTDESK_SIM com|tcp"; exit 2 ;;
esac

LIFTDESK_TEST_UNIT_PORT=$port QT_QPA_PLATFORM=offscreen "$wine_run" "$prefix" "$tests_exe" \
  --gtest_brief=1 | tr -d '\r' | tee "$work/tests.out"
grep -q '^\[  PASSED  \] 1 test' "$work/tests.out" || { echo "--- simulated unit's log"; tail -20 "$work/sim.log"; exit 1; }

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
expect "the unit holds the floor" "1" "$(grep -c '^Port3=321\r\?$' "$work/unit-state.ini" || true)"
expect "the unit holds the unlock time" "1" "$(grep -c '^UnlockTime1=45\r\?$' "$work/unit-state.ini" || true)"
[ "$failures" -eq 0 ] || { cat "$work/unit-state.ini"; exit 1; }
