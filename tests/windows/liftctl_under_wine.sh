#!/bin/bash
# liftctl.exe under Wine against the Linux liftdesk-sim through a COM port mapped to its
# pseudo-terminal: get, set, dump and apply, each checked against what the unit then holds.
#   liftctl_under_wine.sh WINE_RUN WINE_PREFIX LIFTCTL_EXE LIFTDESK_SIM
# COM port N is a link in the prefix's dosdevices folder; Wine takes it at the next open.
set -euo pipefail
wine_run=$1 prefix=$2 liftctl=$3 sim=$4
com=com57

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -f "$prefix/dosdevices/$com"
  rm -rf "$work"
}
trap cleanup EXIT

"$sim" --link "$work/unit" --state "$work/unit-state.ini" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -e "$work/unit" ] && break; sleep 0.1; done
[ -e "$work/unit" ] || { echo "the simulated unit did not start"; cat "$work/sim.log"; exit 1; }

"$wine_run" "$prefix"
ln -sfn "$(readlink -f "$work/unit")" "$prefix/dosdevices/$com"

failures=0
liftctl() { (cd "$work" && "$wine_run" "$prefix" "$liftctl" --port "${com^^}" "$@" | tr -d '\r'); }
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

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

expect "a missing port" "1" "$(cd "$work" && "$wine_run" "$prefix" "$liftctl" --port COM219 get floor 3 2>&1 | grep -c 'There is no device COM219' || true)"

[ "$failures" -eq 0 ] || { echo "--- simulated unit's log"; tail -20 "$work/sim.log"; exit 1; }
