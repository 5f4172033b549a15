#!/bin/bash
# liftctl.exe under Wine against the Linux liftdesk-sim: get, set, dump and apply, each checked
# against what the unit then holds, and a way to the unit that is not there.
#   liftctl_under_wine.sh WINE_RUN WINE_PREFIX LIFTCTL_EXE LIFTDESK_SIM com|tcp
# com: through a COM port mapped to the unit's pseudo-terminal (COM port N is a link in the
#      prefix's dosdevices folder; Wine takes it at the next open).
# tcp: over tcp://127.0.0.1:PORT to the unit listening on a loopback port the system picks.
# rfc2217: over rfc2217://127.0.0.1:PORT through the host's ser2net in front of the unit's
#      pseudo-terminal, every command at --baud 19200, the one speed the unit answers at (exit 77,
#      skipped, without ser2net).
set -euo pipefail
wine_run=$1 prefix=$2 liftctl=$3 sim=$4 way=$5
source "$(dirname "$0")/unit_for_wine.sh"
speed=()
case $way in
com)
  start_unit com com57
  missing_port=COM219 missing_words='There is no device COM219'
  ;;
tcp)
  start_unit tcp
  # Port 1 is privileged and never handed out by the system: nothing on this machine serves it.
  missing_port=tcp://127.0.0.1:1 missing_words='127.0.0.1:1 refused the connection'
  ;;
rfc2217)
  start_unit rfc2217 19200
  speed=(--baud 19200)
  missing_port=rfc2217://127.0.0.1:1 missing_words='127.0.0.1:1 refused the connection'
  ;;
*) echo "usage: $0 WINE_RUN WINE_PREFIX LIFTCTL_EXE LIFTDESK_SIM com|tcp|rfc2217"; exit 2 ;;
esac

liftctl() { (cd "$work" && "$wine_run" "$prefix" "$liftctl" --port "$port" ${speed[@]+"${speed[@]}"} "$@" | tr -d '\r'); }

expect "set floor" "set floor 3 123: done" "$(liftctl set floor 3 123)"
expect "get floor" "123" "$(liftctl get floor 3)"
expect "set unlock1" "set unlock1 60: done" "$(liftctl set unlock1 60)"
expect "get unlock1" "60" "$(liftctl get unlock1)"

liftctl dump 'unit-a.ini' >/dev/null
expect "dump writes the floor" "1" "$(grep -c '^port3=123\r\?$' "$work/unit-a.ini" || true)"

liftctl set floor 3 456 >/dev/null
expect "changed before apply" "456" "$(liftctl get floor 3)"
liftctl apply 'unit-a.ini' >/dev/null
expect "apply restores the floor" "123" "$(liftctl get floor 3)"

expect "a missing way to the unit" "1" "$(cd "$work" && "$wine_run" "$prefix" "$liftctl" --port "$missing_port" get floor 3 2>&1 | grep -c "$missing_words" || true)"

[ "$failures" -eq 0 ] || { echo "--- simulated unit's log"; tail -20 "$work/sim.log"; exit 1; }
