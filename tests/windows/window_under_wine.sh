#!/bin/bash
# The Windows window under Wine against the Linux liftdesk-sim: opens the link, queries and sets a
# floor and an unlock time (app_given_unit_tests.exe, offscreen), then checks what the unit holds
# in its state file.
#   window_under_wine.sh WINE_RUN WINE_PREFIX GIVEN_UNIT_TESTS_EXE LIFTDESK_SIM com|tcp|rfc2217
# com: through a COM port mapped to the unit's pseudo-terminal (a link in the prefix's dosdevices
#      folder); tcp: over tcp://127.0.0.1:PORT to the unit listening on a port the system picks;
#      rfc2217: over rfc2217://127.0.0.1:PORT through the host's ser2net, the unit answering at the
#      window's default 9600 only (exit 77, skipped, without ser2net).
set -euo pipefail
wine_run=$1 prefix=$2 tests_exe=$3 sim=$4 way=$5
source "$(dirname "$0")/unit_for_wine.sh"
case $way in
com) start_unit com com58 ;;
tcp) start_unit tcp ;;
rfc2217) start_unit rfc2217 9600 ;;
*) echo "usage: $0 WINE_RUN WINE_PREFIX GIVEN_UNIT_TESTS_EXE LIFTDESK_SIM com|tcp|rfc2217"; exit 2 ;;
esac

LIFTDESK_TEST_UNIT_PORT=$port QT_QPA_PLATFORM=offscreen "$wine_run" "$prefix" "$tests_exe" \
  --gtest_brief=1 | tr -d '\r' | tee "$work/tests.out"
grep -q '^\[  PASSED  \] 1 test' "$work/tests.out" || { echo "--- simulated unit's log"; tail -20 "$work/sim.log"; exit 1; }

expect "the unit holds the floor" "1" "$(grep -c '^Port3=321\r\?$' "$work/unit-state.ini" || true)"
expect "the unit holds the unlock time" "1" "$(grep -c '^UnlockTime1=45\r\?$' "$work/unit-state.ini" || true)"
[ "$failures" -eq 0 ] || { cat "$work/unit-state.ini"; exit 1; }
