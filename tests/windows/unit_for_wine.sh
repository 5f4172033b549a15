# Sourced by the end-to-end tests under Wine: starts the Linux liftdesk-sim ($sim) for a Windows
# program in the Wine prefix ($prefix, started through $wine_run) and sets $port to the name the
# program opens, and $work to a scratch folder holding the unit's state file (unit-state.ini) and
# log (sim.log); everything goes at exit.
#   start_unit com COMN   through COM port N, mapped to the unit's pseudo-terminal (a link in the
#                         prefix's dosdevices folder; Wine takes it at the next open)
#   start_unit tcp        over tcp://127.0.0.1:PORT to the unit listening on a port the system picks

work=$(mktemp -d)
sim_pid=
mapped_com=
stop_unit() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [ -n "$mapped_com" ] && rm -f "$prefix/dosdevices/$mapped_com"
  rm -rf "$work"
}
trap stop_unit EXIT

start_unit() {  # start_unit com|tcp [COMN]
  case $1 in
  com)
    "$sim" ${sim_options:-} --link "$work/unit" --state "$work/unit-state.ini" >"$work/sim.out" 2>"$work/sim.log" &
    sim_pid=$!
    for _ in $(seq 100); do [ -e "$work/unit" ] && break; sleep 0.1; done
    [ -e "$work/unit" ] || { echo "the simulated unit did not start"; cat "$work/sim.log"; exit 1; }
    "$wine_run" "$prefix"
    mapped_com=${2,,}
    ln -sfn "$(readlink -f "$work/unit")" "$prefix/dosdevices/$mapped_com"
    port=${2^^}
    ;;
  tcp)
    "$sim" ${sim_options:-} --listen 127.0.0.1:0 --state "$work/unit-state.ini" >"$work/sim.out" 2>"$work/sim.log" &
    sim_pid=$!
    for _ in $(seq 100); do [ -n "$(head -n 1 "$work/sim.out" 2>/dev/null)" ] && break; sleep 0.1; done
    port=$(head -n 1 "$work/sim.out" | sed -n 's/^ready \(tcp:\/\/127\.0\.0\.1:[0-9]*\)$/\1/p')
    [ -n "$port" ] || { echo "the simulated unit did not start"; cat "$work/sim.out" "$work/sim.log"; exit 1; }
    ;;
  *) echo "start_unit: com or tcp, not '$1'"; exit 2 ;;
  esac
}

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
