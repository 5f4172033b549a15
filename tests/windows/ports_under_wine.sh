#!/bin/bash
# liftctl.exe ports under Wine with ports registered as Windows registers them (SERIALCOMM): each is
# listed by its COM name as it is typed (COM7, COM12; no \\.\ and no kernel device name), ports
# that go from the registry (an adapter unplugged) go from the list, and a COM name typed is
# opened and named as typed.
#   ports_under_wine.sh WINE_RUN WINE_PREFIX LIFTCTL_EXE
set -euo pipefail
wine_run=$1 prefix=$2 liftctl=$3
key='HKLM\HARDWARE\DEVICEMAP\SERIALCOMM'
devices=('\Device\LiftdeskTestVCP7' '\Device\LiftdeskTestVCP12')
names=(COM7 COM12)

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
reg() { "$wine_run" "$prefix" reg "$@" >/dev/null 2>&1; }
unregister() { for device in "${devices[@]}"; do reg delete "$key" /v "$device" /f || true; done; }
trap unregister EXIT
liftctl() { "$wine_run" "$prefix" "$liftctl" "$@" 2>&1 | tr -d '\r'; }

for i in "${!devices[@]}"; do reg add "$key" /v "${devices[$i]}" /t REG_SZ /d "${names[$i]}" /f; done
listed=$(liftctl ports)
for name in "${names[@]}"; do
  expect "$name is listed by its name" "1" "$(grep -c "^$name\\b" <<<"$listed" || true)"
done
expect "no \\\\.\\ names" "0" "$(grep -cF '\\.\' <<<"$listed" || true)"
expect "no kernel device names" "0" "$(grep -cF '\Device\' <<<"$listed" || true)"
json=$(liftctl --json ports)
expect "--json names the port as it is typed" "1" "$(grep -cF '{"port":"COM12","description":' <<<"$json" || true)"

reg delete "$key" /v "${devices[0]}" /f
expect "an unregistered port goes from the list" "0" "$(liftctl ports | grep -c '^COM7\b' || true)"

opened=$(liftctl --port COM12 --timeout 100 --retries 0 get floor 1 || true)
expect "a typed COM name is named as typed" "0" "$(grep -cF '\\.\' <<<"$opened" || true)"
expect "and named" "yes" "$(grep -q 'COM12' <<<"$opened" && echo yes || echo no)"
[ "$failures" -eq 0 ] || { echo "--- ports"; echo "$listed"; echo "--- json"; echo "$json"; echo "--- open"; echo "$opened"; exit 1; }
