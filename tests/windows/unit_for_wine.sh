# Sourced by the end-to-end tests under Wine: starts the Linux liftdesk-sim ($sim) for a Windows
# program in the Wine prefix ($prefix, started through $wine_run) and sets $port to the name the
# program opens, and $work to a scratch folder holding the unit's state file (unit-state.ini) and
# log (sim.log); everything goes at exit.
#   start_unit com COMN   through COM port N, mapped to the unit's pseudo-terminal (a link in the
#                         prefix's dosdevices folder; Wine takes it at the next open)
#   start_unit tcp        over tcp://127.0.0.1:PORT to the unit listening on a port the system picks
#   start_unit rfc2217 SPEED  over rfc2217://127.0.0.1:PORT to the host's ser2net (telnet(rfc2217)
#                         accepter) in front of the unit's pseudo-terminal; the unit answers at
#                         SPEED bit/s only, which ser2net's configuration (1200) does not give it:
#                         the program must set it. Exits 77 (skipped) when ser2net is not installed.

work=$(mktemp -d)
sim_pid=
ser2net_pid=
mapped_com=
stop_unit() {
  if [ -n "$ser2net_pid" ]; then kill "$ser2net_pid" 2>/dev/null; wait "$ser2net_pid" 2>/dev/null || true; fi
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  [ -n "$mapped_com" ] && rm -f "$prefix/dosdevices/$mapped_com"
  rm -rf "$work"
}
trap stop_unit EXIT

start_pty_unit() {  # start_pty_unit [SIM OPTION...]
  "$sim" ${sim_options:-} "$@" --link "$work/unit" --state "$work/unit-state.ini" >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 100); do [ -e "$work/unit" ] && break; sleep 0.1; done
  [ -e "$work/unit" ] || { echo "the simulated unit did not start"; cat "$work/sim.log"; exit 1; }
}

# Whether something listens on 127.0.0.1:PORT (the kernel's table; state 0A is LISTEN).
listening() { grep -qi "^ *[0-9]*: 0100007F:$(printf '%04X' "$1") 00000000:0000 0A" /proc/net/tcp; }

start_unit() {  # start_unit com|tcp|rfc2217 [COMN|SPEED]
  case $1 in
  com)
    start_pty_unit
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
  rfc2217)
    local ser2net
    ser2net=$(command -v ser2net || { [ -x /usr/sbin/ser2net ] && echo /usr/sbin/ser2net; } || true)
    [ -n "$ser2net" ] || { echo "SKIP: ser2net is not installed (Debian package ser2net)"; exit 77; }
    start_pty_unit --unit-speed "$2"
    # A port from the upper range; another one when ser2net cannot take it.
    local p
    for _ in 1 2 3 4 5; do
      p=$((20000 + RANDOM % 30000))
      listening "$p" && continue
      printf 'connection: &unit\n  accepter: telnet(rfc2217),tcp,127.0.0.1,%s\n  connector: serialdev,%s,1200n81,local\n' \
        "$p" "$(readlink -f "$work/unit")" >"$work/ser2net.yaml"
      "$ser2net" -n -u -c "$work/ser2net.yaml" -P "$work/ser2net.pid" >"$work/ser2net.log" 2>&1 &
      ser2net_pid=$!
      for _ in $(seq 100); do listening "$p" && break; kill -0 "$ser2net_pid" 2>/dev/null || break; sleep 0.1; done
      listening "$p" && break
      kill "$ser2net_pid" 2>/dev/null; wait "$ser2net_pid" 2>/dev/null; ser2net_pid=
    done
    [ -n "$ser2net_pid" ] || { echo "ser2net did not start serving"; cat "$work/ser2net.log"; exit 1; }
    port=rfc2217://127.0.0.1:$p
    ;;
  *) echo "start_unit: com, tcp or rfc2217, not '$1'"; exit 2 ;;
  esac
}

failures=0
expect() {  # expect WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok   $1"; else echo "FAIL $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
