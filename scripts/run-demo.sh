#!/usr/bin/env bash
# `make run`: the window against the simulated unit, no hardware needed.
#   scripts/run-demo.sh BUILD_DIR
# Starts liftdesk-sim on a pseudo-terminal in ./run (which also holds Language/ and setting.ini,
# as the program expects them in its current directory) and opens the window there with the port
# box set to the simulated unit. Press Open, then any Query or Set.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/run-demo.sh BUILD_DIR}" && pwd)"
program="$build/app/liftdesk"
sim="$build/sim/liftdesk-sim"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  if command -v xvfb-run >/dev/null 2>&1; then
    how="run it on a virtual display with xvfb-run (package xvfb, installed): xvfb-run -a make run"
  else
    how="install the package xvfb (apt-get install xvfb; make run does it), then: xvfb-run -a make run"
  fi
  cat >&2 <<MSG
run-demo: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it from a desktop session, or over "ssh -X"; without one, $how
MSG
  exit 1
fi
for binary in "$program" "$sim"; do
  if [[ ! -x "$binary" ]]; then
    echo "run-demo: $binary is missing; build first (make build)" >&2
    exit 1
  fi
done

rundir="$root/run"
mkdir -p "$rundir"
rm -rf "$rundir/Language"
cp -r "$root/res/Language" "$rundir/Language"
# The settings file is the user's: keep the language chosen in an earlier run.
[[ -f "$rundir/setting.ini" ]] || cp "$root/res/setting.ini" "$rundir/setting.ini"

link="$rundir/unit"
log="$rundir/sim.log"
# A unit that was killed leaves its link behind, pointing at a terminal that is gone.
if [[ -L "$link" && ! -e "$link" ]]; then rm -f "$link"; fi
# --verbose: every request and answer, decoded, in the log beside its "ready" line.
"$sim" --link "$link" --state "$rundir/unit-state.ini" --verbose >"$log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; wait "$sim_pid" 2>/dev/null || true' EXIT

for _ in $(seq 50); do
  grep -q '^ready ' "$log" && break
  if ! kill -0 "$sim_pid" 2>/dev/null; then
    echo "run-demo: the simulated unit did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q '^ready ' "$log"; then
  echo "run-demo: the simulated unit did not report ready within 5 s; see $log" >&2
  exit 1
fi

echo "Simulated unit on $link (the port box shows ./unit). Press Open, then any Query or Set."
cd "$rundir"
# The port box takes nine characters, so the unit is named relative to the run directory.
LIFTDESK_DEMO_PORT=./unit "$program"
